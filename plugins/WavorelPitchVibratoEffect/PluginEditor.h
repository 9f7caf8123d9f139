/*
 * Declares the vibrato editor: the controls and the tree reference are public, while the
 * attachments that bind them and the processor reference are private.
 */
#pragma once

#include "PluginProcessor.h"

class WavorelPitchVibratoAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // The size the constructor gives the window; the pixel bounds in resized assume it.
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;

    WavorelPitchVibratoAudioProcessorEditor (WavorelPitchVibratoAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~WavorelPitchVibratoAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Held by reference: the processor's tree must outlive this editor, whose attachments listen
    // to it.
    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider vibratoSlider, speedSlider, speedSyncedSlider, mixSlider;
    juce::ImageButton syncButton;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Declared after the controls: each attachment goes before its control.
    std::unique_ptr<SliderAttachment> vibratoAttachment, speedAttachment, speedSyncedAttachment, mixAttachment;
    std::unique_ptr<ButtonAttachment> syncAttachment;

    WavorelPitchVibratoAudioProcessor& audioProcessor;

    // The free-rate and note-value knobs share one place; sync picks one.
    void showRateKnobForSync();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavorelPitchVibratoAudioProcessorEditor)
};
