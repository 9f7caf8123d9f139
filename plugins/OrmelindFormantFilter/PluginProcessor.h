#pragma once

#include "OrmelindFormantFilter.h"
#include "shell/ProcessorShell.h"

class OrmelindFormantFilterAudioProcessor : public tarnwell::ProcessorShell
{
public:
    OrmelindFormantFilterAudioProcessor();
    ~OrmelindFormantFilterAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    // Copies the parameters into the DSP fields only; the band-passes take
    // them up at the start of the next block.
    void updateParameters() override;

    OrmelindFormantFilter<float> dsp;

private:
    // Found once: the mix is read at every block.
    const std::atomic<float>& mixValue;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmelindFormantFilterAudioProcessor)
};
