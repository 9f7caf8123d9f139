#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwell
{
// Accepts mono in to mono out and stereo in to stereo out, nothing else.
bool isMatchingMonoOrStereoLayout (const juce::AudioProcessor::BusesLayout& layouts);

// The frame every processor of the suite shares: one stereo "Input" and one
// stereo "Output" bus, the parameter tree, the constant answers to the host,
// the state block and the forwarding of parameter changes to
// updateParameters().
//
// A plug-in derives from it, declares its DSP members, and declares a
// ParameterListenerScope as its last member so that listening starts after
// every member exists and stops before any member goes.
class ProcessorShell : public juce::AudioProcessor,
                       public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit ProcessorShell (juce::AudioProcessorValueTreeState::ParameterLayout layout);
    ~ProcessorShell() override;

    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Any change re-reads every parameter, whichever one moved.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Copies every parameter's raw value into the DSP members. Runs on the
    // thread that changed the parameter.
    virtual void updateParameters() {}

    juce::AudioProcessorValueTreeState treeState;

    using juce::AudioProcessor::processBlock;

protected:
    // Silences the output channels that have no input channel of their own.
    // Inline: every block calls it, and with matching layouts it does nothing.
    void clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer) const noexcept
    {
        const auto outs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

        for (auto channel = getTotalNumInputChannels(); channel < outs; ++channel)
            buffer.clear (channel, 0, buffer.getNumSamples());
    }
};

// Registers a listener for every parameter of the tree, in layout order, for
// as long as it lives.
class ParameterListenerScope
{
public:
    ParameterListenerScope (juce::AudioProcessorValueTreeState& tree,
                            juce::AudioProcessorValueTreeState::Listener& listener);
    ~ParameterListenerScope();

private:
    juce::AudioProcessorValueTreeState& tree;
    juce::AudioProcessorValueTreeState::Listener& listener;
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE (ParameterListenerScope)
};
} // namespace tarnwell
