#include "PluginProcessor.h"
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarnwell::test;
using Effect = TWPluginAudioProcessor::Effect;

namespace
{
constexpr int tableLength = 44100;

std::vector<float> gainHistoryOf (const TWPluginAudioProcessor& processor)
{
    std::vector<float> history (Effect::historyLength);
    processor.dsp.copyGainHistory (history.data());
    return history;
}

std::vector<float> inputHistoryOf (const TWPluginAudioProcessor& processor)
{
    std::vector<float> history (Effect::historyLength);
    processor.dsp.copyInputHistory (history.data());
    return history;
}

// The last `count` values of a history, oldest first.
std::vector<float> newest (const std::vector<float>& history, int count)
{
    return { history.end() - count, history.end() };
}

float tableSample (const TWPluginAudioProcessor& processor, int shape, int index)
{
    return processor.dsp.envelopeTables[(size_t) shape].getSample (0, index);
}

// Input and output trims at 0 dB: the two soft clips alone.
float twoClips (float x)
{
    return tarnwell::cubicSoftClip (tarnwell::cubicSoftClip (x));
}
} // namespace

TEST (QuilletShaper, identityAndParameters)
{
    TWPluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Quillet Sidechain Effect");

    expectParameters (processor, {
        { "shape", "Shape", 0.0f, 6.0f, 1.0f, 0.0f, "0" },
        { "rate", "Rate", 0.0f, 6.0f, 1.0f, 4.0f, "4" },
        { "offset", "Offset", 0.0f, 360.0f, 1.0f, 0.0f, "0" },
        { "input", "Input", -12.0f, 12.0f, 0.01f, 0.0f, "0.00" },
        { "mix", "Mix", 0.0f, 100.0f, 0.01f, 100.0f, "100.00" },
        { "output", "Output", -12.0f, 12.0f, 0.01f, 0.0f, "0.00" },
    });
}

TEST (QuilletShaper, freshStateBlockIsExact)
{
    TWPluginAudioProcessor processor;

    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"input\" value=\"0.0\"/>"
                            "<PARAM id=\"mix\" value=\"100.0\"/><PARAM id=\"offset\" value=\"0.0\"/>"
                            "<PARAM id=\"output\" value=\"0.0\"/><PARAM id=\"rate\" value=\"4.0\"/>"
                            "<PARAM id=\"shape\" value=\"0.0\"/></PARAMETERS>";

    EXPECT_EQ (stateOf (processor), stateBlockFor (xml));
}

// The rate copy reads 1/64 until the first update, which preparing makes;
// a change from another thread is copied before its setter returns.
TEST (QuilletShaper, parameterCopiesFollowTheTree)
{
    TWPluginAudioProcessor processor;
    EXPECT_EQ (processor.dsp.rateParam.load(), 0.0f);
    EXPECT_EQ (processor.dsp.mixPercent.load(), 100.0f);

    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.dsp.rateParam.load(), 4.0f);

    std::thread setter ([&] {
        setParameter (processor, "mix", 37.5f);
        EXPECT_EQ (processor.dsp.mixPercent.load(), 37.5f);
    });
    setter.join();

    const std::pair<const char*, float> values[] = { { "shape", 5.0f }, { "rate", 6.0f }, { "offset", 90.0f },
                                                     { "input", -6.5f }, { "output", 3.25f } };
    for (const auto& [id, value] : values)
        setParameter (processor, id, value);

    EXPECT_EQ (processor.dsp.shapeParam.load(), 5.0f);
    EXPECT_EQ (processor.dsp.rateParam.load(), 6.0f);
    EXPECT_EQ (processor.dsp.offsetDegrees.load(), 90.0f);
    EXPECT_EQ (processor.dsp.inputGainDb.load(), -6.5f);
    EXPECT_EQ (processor.dsp.outputGainDb.load(), 3.25f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    TWPluginAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (restored.dsp.shapeParam.load(), 5.0f);
    EXPECT_EQ (restored.dsp.mixPercent.load(), 37.5f);
}

// Stopped, the block is only trimmed and soft-clipped twice, whatever the mix.
TEST (QuilletShaper, stoppedTransportIsTheTwoSoftClips)
{
    struct Case
    {
        float mix, inputDb, in, out;
    };

    const Case cases[] = {
        { 100.0f, 0.0f, 0.5f, 0.8687744f },
        { 0.0f, 0.0f, 0.5f, 0.8687744f },
        { 37.0f, 0.0f, -0.5f, -0.8687744f },
        { 100.0f, 0.0f, 1.5f, 1.0f },
        { 100.0f, -12.0f, 0.5f, twoClips (0.5f * 0.25118864f) },
    };

    EXPECT_FLOAT_EQ (tarnwell::cubicSoftClip (0.5f), 0.6875f);
    EXPECT_NEAR (tarnwell::decibelGain (-12.0f), 0.25119f, 1.0e-5f);

    for (const auto& c : cases)
    {
        TWPluginAudioProcessor processor;
        setParameter (processor, "mix", c.mix);
        setParameter (processor, "input", c.inputDb);
        ProcessorRunner runner (processor, 48000.0, 128);
        const auto result = runner.processConstant (c.in, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; i += 73)
                EXPECT_NEAR (result.getSample (ch, i), c.out, 1.0e-6f) << "mix " << c.mix << " input " << c.in;

        for (const auto gain : gainHistoryOf (processor))
            ASSERT_EQ (gain, 0.0f);
    }
}

// Without a play head: 120 bpm and stopped.
TEST (QuilletShaper, noPlayHeadIsStopped)
{
    TWPluginAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    processor.setPlayHead (nullptr);

    const auto result = runner.processConstant (0.5f, 256);
    EXPECT_NEAR (result.getSample (0, 200), 0.8687744f, 1.0e-6f);
    EXPECT_EQ (gainHistoryOf (processor).back(), 0.0f);
}

// Table samples per audio sample: one pass per division of a 4-beat bar.
TEST (QuilletShaper, incrementFollowsTempoDivisionAndRate)
{
    struct Case
    {
        double bpm;
        float rate;
        double sampleRate;
        float increment;
    };

    const Case cases[] = {
        { 120.0, 4.0f, 48000.0, 1.8375f },             // 1/4: 0.5 s, 24,000 samples a pass
        { 60.0, 6.0f, 48000.0, 44100.0f / 4.0f / 48000.0f }, // 1 BAR at 60 bpm: 4 s
        { 120.0, 0.0f, 44100.0, 32.0f },               // 1/64: 1/32 s
        { 120.0, 6.0f, 96000.0, 0.2296875f },          // 1 BAR: 2 s
        { 120.0, 9.0f, 48000.0, 1.8375f },             // outside the table: 1/4
        { -120.0, 4.0f, 48000.0, 1.8375f },            // a negative division: 0.5 s
        { std::numeric_limits<double>::quiet_NaN(), 2.0f, 48000.0, 1.8375f },
        { 0.0, 4.0f, 48000.0, 0.0f },                  // an endless bar: the curve stands still
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (Effect::incrementFor (tableLength, c.bpm, c.rate, c.sampleRate), c.increment)
            << c.bpm << " bpm, rate " << c.rate << ", " << c.sampleRate << " Hz";

    EXPECT_EQ (Effect::incrementFor (tableLength, 120.0, 4.0f, 0.0), 0.0f);
}

// 120 bpm, 1/4, 48 kHz: the pass starts at the offset's table sample and
// wraps every 24,000 samples (give or take the float phase's rounding).
TEST (QuilletShaper, onePassPerDivisionFromTheOffset)
{
    TWPluginAudioProcessor processor;
    setParameter (processor, "offset", 180.0f);
    setParameter (processor, "shape", 1.0f);
    ProcessorRunner runner (processor, 48000.0, 480);
    runner.playHead.playing = true;

    const auto result = runner.processConstant (0.5f, 480);
    const auto gains = newest (gainHistoryOf (processor), 480);

    // Offset 180 starts exactly on table sample 22,050.
    EXPECT_EQ (gains[0], tableSample (processor, 1, 22050));
    EXPECT_FLOAT_EQ (result.getSample (0, 0), tarnwell::cubicSoftClip (0.6875f * tableSample (processor, 1, 22050)));
    EXPECT_FLOAT_EQ (result.getSample (1, 0), result.getSample (0, 0));
    EXPECT_FLOAT_EQ (gains[1], (1.0f - 0.8375f) * tableSample (processor, 1, 22051) + 0.8375f * tableSample (processor, 1, 22052));

    // Sample by sample from here: the phase wraps once a pass.
    TWPluginAudioProcessor second;
    ProcessorRunner sampleBySample (second, 48000.0, 1);
    sampleBySample.playHead.playing = true;
    std::vector<int> wraps;
    auto previous = -1.0f;

    juce::AudioBuffer<float> one (2, 1);
    for (int i = 0; i < 100000; ++i)
    {
        one.clear();
        sampleBySample.process (one);

        if (second.dsp.getEnvelopePhase() < previous)
            wraps.push_back (i);

        previous = second.dsp.getEnvelopePhase();
    }

    ASSERT_EQ (wraps.size(), 4u);
    for (size_t k = 1; k < wraps.size(); ++k)
        EXPECT_NEAR (wraps[k] - wraps[k - 1], 24000, 30) << wraps[k];
}

TEST (QuilletShaper, offset360IsOffset0)
{
    const auto run = [] (float offset) {
        TWPluginAudioProcessor processor;
        setParameter (processor, "offset", offset);
        ProcessorRunner runner (processor, 44100.0, 256);
        runner.playHead.playing = true;
        auto buffer = makeNoise (2, 8192);
        runner.process (buffer);
        return buffer;
    };

    const auto at0 = run (0.0f);
    expectBuffersEqual (run (360.0f), at0);

    TWPluginAudioProcessor processor;
    setParameter (processor, "offset", 360.0f);
    ProcessorRunner runner (processor, 44100.0, 64);
    runner.playHead.playing = true;
    runner.processConstant (0.25f, 64);
    EXPECT_EQ (newest (gainHistoryOf (processor), 64)[0], tableSample (processor, 0, 0));
}

// Stopping zeroes the gain history; starting again restarts the curve at
// the offset, which is read only then.
TEST (QuilletShaper, stopAndRestartBeginsAgainAtTheOffset)
{
    TWPluginAudioProcessor processor;
    setParameter (processor, "offset", 90.0f);
    ProcessorRunner runner (processor, 48000.0, 256);
    runner.playHead.playing = true;
    runner.processConstant (0.5f, 5000);
    EXPECT_EQ (newest (gainHistoryOf (processor), 5000)[0], tableSample (processor, 0, 11025));

    setParameter (processor, "offset", 270.0f);
    runner.processConstant (0.5f, 512);

    runner.playHead.playing = false;
    const auto stopped = runner.processConstant (0.5f, 512);
    EXPECT_NEAR (stopped.getSample (0, 300), 0.8687744f, 1.0e-6f);

    for (const auto gain : gainHistoryOf (processor))
        ASSERT_EQ (gain, 0.0f);

    runner.playHead.playing = true;
    runner.processConstant (0.5f, 256);
    const auto restarted = newest (gainHistoryOf (processor), 256);
    EXPECT_EQ (restarted[0], tableSample (processor, 0, 33075));
    EXPECT_EQ (gainHistoryOf (processor)[Effect::historyLength - 257], 0.0f);
}

// A host's pre-roll before the timeline's zero counts as standing still: the
// curve starts at zero.
TEST (QuilletShaper, preRollBeforeZeroStandsStill)
{
    expectPreRollSoundsAsStandingStill ([] { return std::make_unique<TWPluginAudioProcessor>(); });
}

// Mix 0 while playing sounds as if stopped, but the curve still runs.
TEST (QuilletShaper, mixZeroWhilePlayingIsTheStoppedOutput)
{
    TWPluginAudioProcessor playing, stopped;
    setParameter (playing, "mix", 0.0f);
    ProcessorRunner playingRunner (playing, 48000.0, 128), stoppedRunner (stopped, 48000.0, 128);
    playingRunner.playHead.playing = true;

    auto a = makeNoise (2, 4096);
    auto b = a;
    playingRunner.process (a);
    stoppedRunner.process (b);

    expectBuffersEqual (a, b);
    EXPECT_GT (gainHistoryOf (playing).back(), 0.0f);
}

// The input history is the rectified output of the input stage, channel 0.
TEST (QuilletShaper, inputHistoryRecordsTheTrimmedLevel)
{
    TWPluginAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 100);
    auto buffer = makeNoise (2, 300);
    const auto input = buffer;
    runner.process (buffer);

    const auto levels = newest (inputHistoryOf (processor), 300);

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (levels[(size_t) i], juce::jmax (0.0f, tarnwell::cubicSoftClip (input.getSample (0, i)))) << i;
}

// A table that did not decode leaves the signal unshaped and the gain
// history as it was.
TEST (QuilletShaper, emptyTableLeavesTheSignalUnshaped)
{
    TWPluginAudioProcessor processor;
    setParameter (processor, "shape", 3.0f);
    processor.dsp.envelopeTables[3].setSize (0, 0);
    ProcessorRunner runner (processor, 48000.0, 128);
    runner.playHead.playing = true;

    const auto result = runner.processConstant (0.5f, 512);
    EXPECT_NEAR (result.getSample (0, 500), 0.8687744f, 1.0e-6f);
    EXPECT_EQ (gainHistoryOf (processor).back(), 0.0f);
}

// A tempo so high that a division is shorter than a sample still reads the
// table within its bounds.
TEST (QuilletShaper, extremeTemposKeepThePhaseInTheTable)
{
    for (const auto bpm : { 1.0e9, 1.0e-9, 0.0, 999.0 })
    {
        TWPluginAudioProcessor processor;
        setParameter (processor, "rate", 0.0f);
        ProcessorRunner runner (processor, 8000.0, 64);
        runner.playHead.playing = true;
        runner.playHead.bpm = bpm;
        const auto result = runner.processConstant (0.5f, 2048);

        EXPECT_GE (processor.dsp.getEnvelopePhase(), 0.0f) << bpm;
        EXPECT_LT (processor.dsp.getEnvelopePhase(), (float) tableLength) << bpm;
        EXPECT_TRUE (std::isfinite (result.getSample (0, 2047))) << bpm;
    }
}

// A bad sample may come out as it went in, but it leaves nothing behind:
// from the next block on the output is what it would have been.
TEST (QuilletShaper, nonFiniteInputLeavesNoTrace)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    for (const auto value : bad)
    {
        const auto run = [value] (bool spoil) {
            TWPluginAudioProcessor processor;
            ProcessorRunner runner (processor, 48000.0, 256);
            runner.playHead.playing = true;
            auto buffer = makeNoise (2, 2048);

            for (int ch = 0; spoil && ch < 2; ++ch)
                buffer.setSample (ch, 600, value);

            runner.process (buffer);

            for (const auto level : inputHistoryOf (processor))
                EXPECT_TRUE (std::isfinite (level));

            return buffer;
        };

        const auto clean = run (false);
        const auto spoilt = run (true);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 2048; ++i)
            {
                if (i != 600)
                {
                    ASSERT_EQ (spoilt.getSample (ch, i), clean.getSample (ch, i)) << value << " at " << i;
                }
            }
        }
    }
}

// An empty block changes neither history but still hands over a snapshot.
TEST (QuilletShaper, emptyBlockKeepsTheHistories)
{
    TWPluginAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    runner.playHead.playing = true;
    runner.processConstant (0.5f, 1000);

    const auto input = inputHistoryOf (processor);
    const auto gains = gainHistoryOf (processor);

    int delivered = 0;
    processor.setGainHistoryCallback ([&] (const std::vector<float>& history) {
        ++delivered;
        EXPECT_EQ (history, gains);
    });

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    processor.deliverHistorySnapshots();

    EXPECT_EQ (delivered, 1);
    EXPECT_EQ (inputHistoryOf (processor), input);
    EXPECT_EQ (gainHistoryOf (processor), gains);
}

// The audio thread hands each hook the newest history after every block,
// only while updates are enabled and the hook is installed, and delivery
// happens on the caller's thread when it asks.
TEST (QuilletShaper, snapshotsReachOnlyInstalledHooksWhileEnabled)
{
    TWPluginAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 64);
    runner.playHead.playing = true;

    std::vector<float> input, gain;
    int inputCalls = 0, gainCalls = 0;
    processor.setInputHistoryCallback ([&] (const std::vector<float>& h) { input = h; ++inputCalls; });

    runner.processConstant (0.5f, 64);
    processor.deliverHistorySnapshots();
    processor.deliverHistorySnapshots(); // nothing new
    EXPECT_EQ (inputCalls, 1);
    EXPECT_EQ (input, inputHistoryOf (processor));

    processor.setGainHistoryCallback ([&] (const std::vector<float>& h) { gain = h; ++gainCalls; });
    runner.processConstant (0.5f, 64);
    runner.processConstant (0.5f, 64);
    processor.deliverHistorySnapshots();
    EXPECT_EQ (inputCalls, 2);
    EXPECT_EQ (gainCalls, 1);
    EXPECT_EQ (gain, gainHistoryOf (processor));

    processor.historyUpdatesEnabled = false;
    runner.processConstant (0.5f, 64);
    processor.deliverHistorySnapshots();
    EXPECT_EQ (inputCalls, 2);

    processor.historyUpdatesEnabled = true;
    processor.setInputHistoryCallback (nullptr);
    processor.setGainHistoryCallback (nullptr);
    runner.processConstant (0.5f, 64);
    processor.deliverHistorySnapshots();
    EXPECT_EQ (gainCalls, 1);
}

TEST (QuilletShaper, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        TWPluginAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        runner.playHead.playing = true;

        // With the editor open both hooks are installed and every block
        // hands over a snapshot.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto buffer = makeNoise (channels, blockSize * 40);

        const auto changes = [&] (int block) {
            if (block == 10)
                setParameter (processor, "shape", 6.0f);
            if (block == 20)
                runner.playHead.playing = false;
            if (block == 25)
            {
                // From here on each block spans the timeline's zero.
                runner.playHead.playing = true;
                runner.playHead.timeInSamples = -blockSize / 2;
            }
            if (block % 7 == 0)
                processor.deliverHistorySnapshots();
        };

        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;

        // A block longer than prepared is cut into prepared-size pieces.
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u);
    }
}

// The audio thread processes while this thread, as the message thread,
// opens and closes editors, delivers snapshots and moves knobs: the
// sanitizer builds watch this one for races.
TEST (QuilletShaper, editorComesAndGoesWhileProcessing)
{
    TWPluginAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    runner.playHead.playing = true;

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        auto buffer = makeNoise (2, 128);
        juce::MidiBuffer midi;

        while (! done.load())
        {
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

        for (int tick = 0; tick < 10; ++tick)
        {
            processor.deliverHistorySnapshots();
            setParameter (processor, "shape", (float) (tick % 7));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    done = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
}
