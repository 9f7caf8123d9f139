#pragma once

#include "PluginProcessor.h"

class CantrevoAutoPitchAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 800;
    static constexpr int editorHeight = 400;

    CantrevoAutoPitchAudioProcessorEditor (CantrevoAutoPitchAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~CantrevoAutoPitchAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& treeState;

private:
    CantrevoAutoPitchAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CantrevoAutoPitchAudioProcessorEditor)
};
