/*
 * Declares the volume shaper's fixed-size editor: six knobs, namely rate, shape and offset, then
 * input, mix and output, plus an audio display. Each knob is a slider, the attachment that binds
 * it to a tree-state parameter, and a label. Shared knob and label look objects style the knobs.
 * initializeControl takes one knob's three parts together with the parameter ID, look, label
 * format, decimals, suffix and value names.
 */
#pragma once

#include "AudioDisplay.h"
#include "PluginProcessor.h"
#include "controls/RotaryDotSlider.h"
#include "controls/SliderLabelBinding.h"
#include "controls/ValueLabel.h"

class TWPluginAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // The editor's fixed size in pixels.
    static constexpr int editorWidth = 500;
    static constexpr int editorHeight = 700;

    TWPluginAudioProcessorEditor (TWPluginAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TWPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Both references are taken in the constructor, so the processor and its tree state must
    // outlive the editor.
    juce::AudioProcessorValueTreeState& treeState;
    TWPluginAudioProcessor& audioProcessor;

    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after its slider, each attachment goes first.
    juce::Slider rateSlider, shapeSlider, offsetSlider;
    std::unique_ptr<Attachment> rateAttachment, shapeAttachment, offsetAttachment;
    juce::Label rateLabel, shapeLabel, offsetLabel;
    juce::Slider inputSlider, mixSlider, outputSlider;
    std::unique_ptr<Attachment> inputAttachment, mixAttachment, outputAttachment;
    juce::Label inputLabel, mixLabel, outputLabel;

    // Installed on the controls above; the destructor takes them off first.
    tarnwell::RotaryDotSlider shapeKnobLook { juce::Colour::fromString ("FF870d0d"), 2.0f, 0.07f, 0.1f };
    // Each look holds its colour and three size figures and is shared by every control it is
    // installed on.
    tarnwell::RotaryDotSlider smallKnobLook { juce::Colour::fromString ("FF120c78"), 2.0f, 0.1f, 0.2f };
    tarnwell::RotaryDotSlider trimKnobLook { juce::Colours::black, 2.0f, 0.1f, 0.2f };
    tarnwell::ValueLabel valueLabelLook { juce::Colour (0x4C000000), juce::Colours::white, 15.0f, 0.02f };

    // Text for rate indexes 0 to 6; the order matches the effect's divisors, so index 4 reads
    // "1/4", the parameter's default.
    const juce::StringArray rateNames { "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1 BAR" };
    // Text for shape indexes 0 to 6, in the same order as the processor's embedded gain curve
    // tables.
    const juce::StringArray shapeNames { "Classic", "Punch", "Quick", "Short", "Shorter", "Tight", "Tighter" };

    AudioDisplay audioDisplay;

private:
    void initializeControls();
    // Takes the slider, attachment and label of one knob; `names` is for knobs whose values are
    // shown as text.
    void initializeControl (juce::Slider& slider,
                            std::unique_ptr<Attachment>& attachment,
                            juce::Label& label,
                            const juce::String& parameterID,
                            juce::LookAndFeel& knobLook,
                            tarnwell::SliderLabelFormat format,
                            int decimals,
                            const juce::String& suffix,
                            const juce::StringArray& names);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPluginAudioProcessorEditor)
};
