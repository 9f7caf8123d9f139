#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace tarnwell::test;

namespace
{
// Records what the play head tells it and the blocks it is given.
struct ProbeProcessor : juce::AudioProcessor
{
    ProbeProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "Probe"; }
    void prepareToPlay (double rate, int block) override { preparedRate = rate, preparedBlock = block; }
    void releaseResources() override {}

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const auto position = getPlayHead()->getPosition();
        bpms.push_back (position->getBpm().orFallback (-1.0));
        playing.push_back (position->getIsPlaying());
        starts.push_back (*position->getTimeInSamples());
        lengths.push_back (buffer.getNumSamples());
        buffer.applyGain (2.0f);
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    double preparedRate = 0.0;
    int preparedBlock = 0;
    std::vector<double> bpms;
    std::vector<bool> playing;
    std::vector<juce::int64> starts;
    std::vector<int> lengths;
};
} // namespace

TEST (ProcessorRunner, feedsBlocksWithThePlayHeadsTempoAndTransport)
{
    ProbeProcessor probe;
    ProcessorRunner runner (probe, 44100.0, 100, 1);
    runner.playHead.bpm = 93.0;
    runner.playHead.playing = true;

    EXPECT_EQ (probe.preparedRate, 44100.0);
    EXPECT_EQ (probe.preparedBlock, 100);
    EXPECT_EQ (probe.getTotalNumOutputChannels(), 1);

    const auto out = runner.processConstant (0.25f, 250);

    EXPECT_EQ (probe.lengths, (std::vector<int> { 100, 100, 50 }));
    EXPECT_EQ (probe.starts, (std::vector<juce::int64> { 0, 100, 200 }));
    EXPECT_EQ (probe.bpms, (std::vector<double> { 93.0, 93.0, 93.0 }));
    EXPECT_EQ (probe.playing, (std::vector<bool> { true, true, true }));
    EXPECT_EQ (out.getSample (0, 249), 0.5f);

    runner.playHead.bpm = {};
    runner.playHead.playing = false;
    runner.processConstant (0.0f, 10);
    EXPECT_EQ (probe.bpms.back(), -1.0);
    EXPECT_FALSE (probe.playing.back());
}
