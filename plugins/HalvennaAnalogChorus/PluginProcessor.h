/*
 * Declares the chorus plugin's processor: a ProcessorShell subclass that owns a
 * HalvennaAnalogChorus<float> as its public signal path and supplies the parameter layout, name,
 * editor and block processing.
 */
#pragma once

#include "HalvennaAnalogChorus.h"
#include "shell/ProcessorShell.h"

class HalvennaAnalogChorusAudioProcessor : public tarnwell::ProcessorShell
{
public:
    HalvennaAnalogChorusAudioProcessor();
    ~HalvennaAnalogChorusAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    void updateParameters() override;

    HalvennaAnalogChorus<float> dsp;

private:
    // Found once: the mix is read for every sample.
    const std::atomic<float>& mixValue;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvennaAnalogChorusAudioProcessor)
};
