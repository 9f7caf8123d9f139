/*
 * Declares the editor for the air-enhancer processor. It has three public sliders, a public
 * reference to the processor's parameter tree state, and size constants of 800 by 400. Slider
 * attachments are owned through unique pointers.
 */
#pragma once

#include "PluginProcessor.h"

class BrisvaneAirEnhancerAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;

    explicit BrisvaneAirEnhancerAudioProcessorEditor (BrisvaneAirEnhancerAudioProcessor&);
    ~BrisvaneAirEnhancerAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // A reference, so the tree state it points to must outlive the editor.
    juce::AudioProcessorValueTreeState& treeState;

    juce::Slider airSlider, freqSlider, gainSlider;

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Declared after the sliders: each attachment goes before its slider.
    std::unique_ptr<Attachment> airAttachment, freqAttachment, gainAttachment;

    BrisvaneAirEnhancerAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrisvaneAirEnhancerAudioProcessorEditor)
};
