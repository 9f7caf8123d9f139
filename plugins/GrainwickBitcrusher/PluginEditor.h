/*
 * Declares the bitcrusher's editor, with its fixed window size and three knobs. An attachment ties
 * each knob to one parameter for the editor's lifetime. The editor holds references to the
 * processor and its parameter tree, so the processor must outlive it.
 */
#pragma once

#include "PluginProcessor.h"

class GrainwickVocalBitCrusherPluginAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 500;

    explicit GrainwickVocalBitCrusherPluginAudioProcessorEditor (GrainwickVocalBitCrusherPluginAudioProcessor&);
    ~GrainwickVocalBitCrusherPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider bitDepthSlider, volumeSlider, mixSlider;

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after the sliders: each attachment goes before its slider.
    std::unique_ptr<Attachment> bitDepthAttachment, volumeAttachment, mixAttachment;

    GrainwickVocalBitCrusherPluginAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainwickVocalBitCrusherPluginAudioProcessorEditor)
};
