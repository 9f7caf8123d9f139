#pragma once

#include "shell/DecibelGain.h"
#include "shell/NonFiniteWatch.h"
#include "shell/ProcessorShell.h"

#include <array>
#include <atomic>

// Lowers the effective sample rate block by block: each block is point-sampled
// down to "degrade" percent of its length, without any filter (so it
// aliases), and stretched back to full length by a Lagrange interpolator per
// channel.
class TWPluginAudioProcessor : public tarnwell::ProcessorShell
{
public:
    // From this share of the block upwards the block passes untouched.
    static constexpr double bypassRatio = 0.99;

    TWPluginAudioProcessor();
    ~TWPluginAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    // Copies "degrade" into degradeValue, on the thread that changed it.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The raw "degrade" value, read once per block by the audio thread.
    std::atomic<float> degradeValue { 100.0f };

    // By channel: 0 and 1.
    std::array<juce::LagrangeInterpolator, 2> interpolators;

    // The point-sampled block; sized in prepareToPlay for two channels of
    // twice the announced block size.
    juce::AudioBuffer<float> decimationBuffer;

    // degradeValue / 100 as the last processed block used it.
    double degradeRatio = 1.0;

private:
    static double ratioOf (float degrade) noexcept { return static_cast<double> (degrade) / 100.0; }

    // Divided again only when the value has moved: the same ratio either way.
    tarnwell::LastResult<ratioOf> ratioOfDegrade;

    // Found once, so that no change looks the parameter up by its ID.
    const std::atomic<float>& degradeParameter;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPluginAudioProcessor)
};
