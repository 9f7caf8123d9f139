/*
 * Declares the air-enhancer processor built on the shell. It owns the exciter, references to the
 * three atomic parameter values, and a listener scope. The scope routes tree-state changes to
 * parameterChanged.
 */
#pragma once

#include "BrisvaneAirEnhancer.h"
#include "shell/ProcessorShell.h"

class BrisvaneAirEnhancerAudioProcessor : public tarnwell::ProcessorShell
{
public:
    BrisvaneAirEnhancerAudioProcessor();
    ~BrisvaneAirEnhancerAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    // Any change hands all three values to the ramps, whichever one moved.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    BrisvaneAirEnhancer<float> exciter;

private:
    const std::atomic<float>& airValue;
    const std::atomic<float>& freqValue;
    const std::atomic<float>& gainValue;
    // Declared after the references, and members initialise in order, so listening starts only
    // once the references parameterChanged reads are bound.
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrisvaneAirEnhancerAudioProcessor)
};
