/*
 * Declares the formant filter's editor, a fixed 800 by 400 component holding one slider and one
 * attachment per parameter.
 */
#pragma once

#include "PluginProcessor.h"

class OrmelindFormantFilterAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // The artwork and the fixed slider bounds in resized assume this size.
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;

    explicit OrmelindFormantFilterAudioProcessorEditor (OrmelindFormantFilterAudioProcessor&);
    ~OrmelindFormantFilterAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // A reference to the processor's tree, so the processor must outlive the editor, as JUCE
    // editors require.
    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider widthSlider, mixSlider, inputSlider, aVowelSlider, eeVowelSlider, uVowelSlider, outputSlider;

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after the sliders: each attachment goes before its slider.
    std::unique_ptr<Attachment> widthAttachment, mixAttachment, inputAttachment, aVowelAttachment,
        eeVowelAttachment, uVowelAttachment, outputAttachment;

    OrmelindFormantFilterAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmelindFormantFilterAudioProcessorEditor)
};
