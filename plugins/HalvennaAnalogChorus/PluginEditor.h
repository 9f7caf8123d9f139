/*
 * Declares the chorus's editor: a fixed 800 by 400 window with seven knobs, each tied to one
 * parameter by an attachment. It holds references to the processor and its tree, so the processor
 * must outlive it.
 */
#pragma once

#include "PluginProcessor.h"

class HalvennaAnalogChorusAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;

    explicit HalvennaAnalogChorusAudioProcessorEditor (HalvennaAnalogChorusAudioProcessor&);
    ~HalvennaAnalogChorusAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider rateSlider, depthSlider, delaySlider, feedbackSlider, mixSlider, inputSlider, outputSlider;

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after the sliders: each attachment goes before its slider.
    std::unique_ptr<Attachment> rateAttachment, depthAttachment, delayAttachment, feedbackAttachment,
        mixAttachment, inputAttachment, outputAttachment;

    HalvennaAnalogChorusAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvennaAnalogChorusAudioProcessorEditor)
};
