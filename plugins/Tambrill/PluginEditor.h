#pragma once

#include "PluginProcessor.h"

class TambrillAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 650;
    static constexpr int editorHeight = 500;

    TambrillAudioProcessorEditor (TambrillAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TambrillAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

    juce::AudioProcessorValueTreeState& treeState;
    TambrillAudioProcessor& audioProcessor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambrillAudioProcessorEditor)
};
