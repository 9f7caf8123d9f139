#pragma once

#include "WavorelPitchVibratoEffect.h"
#include "shell/ProcessorShell.h"

class WavorelPitchVibratoAudioProcessor : public tarnwell::ProcessorShell
{
public:
    // Stereo is the widest layout the bus rule accepts.
    static constexpr int maximumChannels = 2;

    WavorelPitchVibratoAudioProcessor();
    ~WavorelPitchVibratoAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    // Mono to mono, mono to stereo, stereo to stereo.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void updateParameters() override;

    WavorelPitchVibratoEffect<float> dsp;

private:
    // Found once, so that no parameter is looked up by its ID on a change.
    const std::atomic<float>& vibratoValue;
    const std::atomic<float>& syncValue;
    const std::atomic<float>& speedValue;
    const std::atomic<float>& speedSyncedValue;
    const std::atomic<float>& mixValue;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavorelPitchVibratoAudioProcessor)
};
