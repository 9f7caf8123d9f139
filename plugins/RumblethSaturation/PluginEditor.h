/*
 * Declares the saturation editor: a fixed 800 by 400 view with three public sliders for input, mix
 * and output, their private attachments, and references to the processor and its tree state.
 */
#pragma once

#include "PluginProcessor.h"

class RumblethVocalSaturationPluginAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // The artwork's size, which the hard-coded knob bounds in resized() depend on.
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;

    explicit RumblethVocalSaturationPluginAudioProcessorEditor (RumblethVocalSaturationPluginAudioProcessor&);
    ~RumblethVocalSaturationPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Taken from the processor, which must outlive the editor.
    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider inputSlider, mixSlider, outputSlider;

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after the sliders: each attachment goes before its slider.
    std::unique_ptr<Attachment> inputAttachment, mixAttachment, outputAttachment;

    RumblethVocalSaturationPluginAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RumblethVocalSaturationPluginAudioProcessorEditor)
};
