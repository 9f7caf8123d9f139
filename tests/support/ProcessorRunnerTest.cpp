/*
 * Tests the runner and the allocation and automation helpers against a probe processor that
 * records, per block, the tempo, transport state, start position and length it sees, and doubles
 * its input. The probe's vectors grow with every block, which the allocation test uses: reserving
 * room for n blocks makes block n the first that allocates.
 */
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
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
        // The probe reads the time in samples unconditionally, so it needs a play head that gives
        // one, as the runner's does by default.
        const auto position = getPlayHead()->getPosition();
        bpms.push_back (position->getBpm().orFallback (-1.0));
        playing.push_back (position->getIsPlaying());
        starts.push_back (*position->getTimeInSamples());
        lengths.push_back (buffer.getNumSamples());
        // Doubling gives each test a visible effect: 0.25 in comes out as 0.5.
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

    // 250 samples in blocks of 100 give three blocks starting at 0, 100 and 200, all seeing the
    // same tempo and transport.
    EXPECT_EQ (probe.lengths, (std::vector<int> { 100, 100, 50 }));
    EXPECT_EQ (probe.starts, (std::vector<juce::int64> { 0, 100, 200 }));
    EXPECT_EQ (probe.bpms, (std::vector<double> { 93.0, 93.0, 93.0 }));
    EXPECT_EQ (probe.playing, (std::vector<bool> { true, true, true }));
    EXPECT_EQ (out.getSample (0, 249), 0.5f);

    // Clearing the tempo leaves the position without one, which the probe records as its -1
    // fallback.
    runner.playHead.bpm = {};
    runner.playHead.playing = false;
    runner.processConstant (0.0f, 10);
    EXPECT_EQ (probe.bpms.back(), -1.0);
    EXPECT_FALSE (probe.playing.back());
}

// The probe records every block in vectors, so it allocates once they are
// full: with room for three blocks, the fourth is the first to allocate.
TEST (ProcessorChecks, firstAllocatingBlockNamesTheBlock)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    const auto probeWithRoomFor = [] (ProbeProcessor& probe, std::size_t blocks) {
        probe.bpms.reserve (blocks);
        probe.playing.reserve (blocks);
        probe.starts.reserve (blocks);
        probe.lengths.reserve (blocks);
    };

    ProbeProcessor probe;
    ProcessorRunner runner (probe, 48000.0, 64);
    // With room for three blocks, the fourth block's push_back grows the vectors, so index 3 is
    // the first to allocate and processing stops after it.
    probeWithRoomFor (probe, 3);
    juce::AudioBuffer<float> buffer (2, 64 * 6);
    buffer.clear();
    std::vector<int> seen;

    EXPECT_EQ (firstAllocatingBlock (probe, buffer, 64, [&] (int block) { seen.push_back (block); }), 3);
    EXPECT_EQ (seen, (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (probe.lengths, (std::vector<int> { 64, 64, 64, 64 }));

    // Blocks before the first guarded one may allocate.
    ProbeProcessor late;
    ProcessorRunner lateRunner (late, 48000.0, 64);
    // Guarding from block 6 in a six-block buffer guards nothing, so all six blocks run and their
    // growth goes uncounted.
    EXPECT_EQ (firstAllocatingBlock (late, buffer, 64, {}, 6), -1);
    EXPECT_EQ (late.lengths.size(), 6u);

    ProbeProcessor roomy;
    ProcessorRunner roomyRunner (roomy, 48000.0, 64);
    probeWithRoomFor (roomy, 7);
    // Room for seven: six blocks of 64 fit, the next call, one block of 384 samples, is the
    // seventh and still fits, and the eighth grows the vectors.
    EXPECT_EQ (firstAllocatingBlock (roomy, buffer, 64), -1);
    EXPECT_EQ (allocationsProcessing (roomy, buffer), 0u);
    EXPECT_GT (allocationsProcessing (roomy, buffer), 0u);
}

TEST (ProcessorChecks, processWhileAutomatingCallsAroundEveryBlock)
{
    ProbeProcessor probe;
    ProcessorRunner runner (probe, 48000.0, 32);
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    std::vector<int> calls;

    // The probe has no parameters, so the automation thread's sweeps are empty; only the order of
    // the callbacks is checked.
    processWhileAutomating (
        probe, buffer, 5, 1, [&] (int block) { calls.push_back (block + 100); }, [&] (int block) { calls.push_back (block); });

    // Each block's index comes from beforeBlock and index + 100 from afterBlock, so the
    // interleaving shows both run once per block, before and after it.
    EXPECT_EQ (calls, (std::vector<int> { 0, 100, 1, 101, 2, 102, 3, 103, 4, 104 }));
    EXPECT_EQ (probe.lengths.size(), 5u);
}
