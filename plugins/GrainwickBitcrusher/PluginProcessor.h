/*
 * Declares the bitcrusher's processor on the shared processor shell. It owns the distortion and
 * binds references to three raw parameter values. It listens for changes so it can retarget the
 * distortion.
 */
#pragma once

#include "Distortion.h"
#include "shell/ProcessorShell.h"

class GrainwickVocalBitCrusherPluginAudioProcessor : public tarnwell::ProcessorShell
{
public:
    GrainwickVocalBitCrusherPluginAudioProcessor();
    ~GrainwickVocalBitCrusherPluginAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    // Whichever parameter moved, all three smoother targets are set again.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    grainwick::Distortion distortion;

private:
    void updateTargets() noexcept;

    // Found once, read on every change.
    const std::atomic<float>& bitDepthValue;
    const std::atomic<float>& volumeValue;
    const std::atomic<float>& mixValue;
    // Declared after the three references, so it is built only once they are bound.
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainwickVocalBitCrusherPluginAudioProcessor)
};
