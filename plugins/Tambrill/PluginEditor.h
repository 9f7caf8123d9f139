#pragma once

#include "PluginProcessor.h"

// Four knobs over the artwork, each with an editable value label above it in
// DM Sans. The knobs are drawn by the two slider look-and-feels below: only
// their white thumb shows over the knob faces of the artwork.
class TambrillAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 650;
    static constexpr int editorHeight = 500;

    // Where a knob's arcs and thumb go in the slider area a look-and-feel is
    // given, at a position from 0 to 1 along the rotary range.
    struct KnobGeometry
    {
        juce::Point<float> centre;
        float radius = 0.0f;    // the area inside a 10-pixel margin, over the dial's divisor
        float lineWidth = 0.0f; // of both arcs; the thumb is twice as wide
        float arcRadius = 0.0f; // the arcs and the thumb's centre
        float toAngle = 0.0f;   // radians clockwise from twelve o'clock
        juce::Rectangle<float> thumb;
    };

    // The division knob: LookAndFeel_V4's knob with a smaller dial.
    class LargeSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LargeSliderLookAndFeel();
        ~LargeSliderLookAndFeel() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

        static KnobGeometry geometry (int x, int y, int width, int height,
                                      float sliderPos, float rotaryStartAngle, float rotaryEndAngle);
    };

    // The input, mix and output knobs: a smaller dial still, and arcs and a
    // thumb that grow with it.
    class SmallSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        SmallSliderLookAndFeel();
        ~SmallSliderLookAndFeel() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                               float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

        static KnobGeometry geometry (int x, int y, int width, int height,
                                      float sliderPos, float rotaryStartAngle, float rotaryEndAngle);
    };

    // A value label: white text, and while it is edited the text centred in a
    // text editor without a frame.
    class LargeLabelLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LargeLabelLookAndFeel();
        ~LargeLabelLookAndFeel() override;

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    };

    class SmallLabelLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        SmallLabelLookAndFeel();
        ~SmallLabelLookAndFeel() override;

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    };

    TambrillAudioProcessorEditor (TambrillAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TambrillAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after the knobs: each attachment goes before its knob.
    juce::Slider timeSlider, inputSlider, mixSlider, outputSlider;
    std::unique_ptr<Attachment> timeAttachment, inputAttachment, mixAttachment, outputAttachment;
    juce::Label timeLabel, inputLabel, mixLabel, outputLabel;

    juce::AudioProcessorValueTreeState& treeState;

    // Installed on the controls above; the destructor takes them off first.
    LargeSliderLookAndFeel largeSliderLookAndFeel;
    SmallSliderLookAndFeel smallSliderLookAndFeel;
    LargeLabelLookAndFeel largeLabelLookAndFeel;
    SmallLabelLookAndFeel smallLabelLookAndFeel;

private:
    // What the label of a parameter shows: its division name, or its number
    // and unit ("-3.50 dB", "75.00 %", "0 dB").
    juce::String valueText (const juce::String& parameterID) const;

    void initializeControls();
    void initializeControl (juce::Slider& knob,
                            std::unique_ptr<Attachment>& attachment,
                            juce::Label& label,
                            const juce::String& parameterID,
                            juce::LookAndFeel& knobLook,
                            juce::LookAndFeel& labelLook,
                            const juce::Font& font);

    void applyTypedDivision();
    void applyTypedNumber (juce::Label& label, const juce::String& parameterID);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambrillAudioProcessorEditor)
};
