#pragma once

#include "PluginProcessor.h"

#include <array>
#include <atomic>

class CantrevoAutoPitchAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;
    static constexpr int numPitchClasses = CantrevoAutoPitch<float>::numPitchClasses;

    CantrevoAutoPitchAudioProcessorEditor (CantrevoAutoPitchAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~CantrevoAutoPitchAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider keySlider, scaleSlider, smoothSlider;
    juce::ImageButton lrButton;

    // One key per pitch class, C first, over each octave of the keyboard: row
    // A is bound to the note parameters, row B mirrors it.
    std::array<juce::ImageButton, numPitchClasses> noteButtonsA, noteButtonsB;

    // Sets the twelve notes to the key and scale the knobs show: the note
    // parameters (host told), the engine's flags and both rows of keys.
    void _updateNotes();

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Declared after the controls: each attachment goes before its control.
    std::unique_ptr<SliderAttachment> keyAttachment, scaleAttachment, smoothAttachment;
    std::unique_ptr<ButtonAttachment> lrAttachment;
    std::array<std::unique_ptr<ButtonAttachment>, numPitchClasses> noteAttachments;

    CantrevoAutoPitchAudioProcessor& audioProcessor;

    // Remembers whether the latest change of a parameter came from a state
    // restore. Told on the thread that made the change, and before the knob's
    // attachment, because it starts listening after it.
    class RestoreWatch : private juce::AudioProcessorParameter::Listener
    {
    public:
        RestoreWatch (CantrevoAutoPitchAudioProcessor&, juce::RangedAudioParameter&);
        ~RestoreWatch() override;

        bool latestChangeRestored() const noexcept { return restored.load(); }

    private:
        void parameterValueChanged (int, float) override;
        void parameterGestureChanged (int, bool) override {}

        CantrevoAutoPitchAudioProcessor& processor;
        juce::RangedAudioParameter& parameter;
        std::atomic<bool> restored { false };
    };

    std::unique_ptr<RestoreWatch> keyWatch, scaleWatch;

    // The knobs' callback: a key or scale from a restored project leaves the
    // project's own notes; any other change applies the preset.
    void keyOrScaleChanged (const RestoreWatch& watch);

    void rowAClicked (int pitchClass);
    void rowBClicked (int pitchClass);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CantrevoAutoPitchAudioProcessorEditor)
};
