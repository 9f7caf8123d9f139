#pragma once

#include "CantrevoAutoPitch.h"
#include "shell/ProcessorShell.h"

class CantrevoAutoPitchAudioProcessor : public tarnwell::ProcessorShell
{
public:
    CantrevoAutoPitchAudioProcessor();
    ~CantrevoAutoPitchAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    void updateParameters() override;

    // The editor applies no key and scale preset for the key and scale that a
    // restored project brings back, so that the project keeps its own notes.
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isRestoringState() const noexcept { return restoresUnderWay.load() > 0; }

    CantrevoAutoPitch<float> dsp;
    const juce::StringArray keyNames;
    const juce::StringArray scaleNames;

private:
    std::atomic<int> restoresUnderWay { 0 };

    // Found once, so that no parameter is looked up by its ID on a change.
    const std::atomic<float>& smoothValue;
    std::array<const std::atomic<float>*, CantrevoAutoPitch<float>::numPitchClasses> noteValues;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CantrevoAutoPitchAudioProcessor)
};
