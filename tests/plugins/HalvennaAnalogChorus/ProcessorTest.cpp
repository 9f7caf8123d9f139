/*
 * Tests the chorus processor on its own. Each test builds a fresh processor, sets parameters
 * through setParameter before or during the run, drives audio through a ProcessorRunner, and reads
 * either the output buffer or the processor.dsp atomics. Worked values pin down the two cubic soft
 * clips and the decibel trims with the mix at 0, where the chorus plays no part. The remaining
 * tests cover saved state, silence and tails, per-channel filter state, block sizes, sample rates,
 * non-finite input, allocation and concurrent parameter changes.
 */
#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarnwell::test;

TEST (HalvennaChorus, identityAndParameters)
{
    HalvennaAnalogChorusAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Halvenna Analog Chorus");

    // Each row pairs an id and a name with a range, a 0.01 step, the default and the default's
    // text; rate, for example, spans 0.1 to 5 with default 0.6 shown as 0.60.
    expectParameters (processor, {
        { "rate", "Rate", 0.1f, 5.0f, 0.01f, 0.6f, "0.60" },
        { "depth", "Depth", 0.0f, 100.0f, 0.01f, 30.0f, "30.00" },
        { "delay", "Delay", 10.0f, 50.0f, 0.01f, 20.0f, "20.00" },
        { "feedback", "Feedback", 0.0f, 90.0f, 0.01f, 0.0f, "0" },
        { "mix", "Mix", 0.0f, 100.0f, 0.01f, 50.0f, "50.00" },
        { "input", "Input", -24.0f, 24.0f, 0.01f, 0.0f, "0" },
        { "output", "Output", -24.0f, 24.0f, 0.01f, 0.0f, "0" },
    });
}

TEST (HalvennaChorus, freshStateBlockIsExact)
{
    HalvennaAnalogChorusAudioProcessor processor;
    const auto block = stateOf (processor);

    // Parameters appear in order of id, and the rate's default is written as the double nearest
    // the float 0.6, hence 0.6000000238418579.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"delay\" value=\"20.0\"/>"
                            "<PARAM id=\"depth\" value=\"30.0\"/><PARAM id=\"feedback\" value=\"0.0\"/>"
                            "<PARAM id=\"input\" value=\"0.0\"/><PARAM id=\"mix\" value=\"50.0\"/>"
                            "<PARAM id=\"output\" value=\"0.0\"/><PARAM id=\"rate\" value=\"0.6000000238418579\"/>"
                            "</PARAMETERS>";

    // The nine extra bytes fit JUCE's binary XML framing: a 4-byte magic number and a 4-byte
    // length before the text, and a terminating zero byte after it.
    ASSERT_EQ (block.size(), xml.size() + 9);
    EXPECT_EQ (block, stateBlockFor (xml));
}

TEST (HalvennaChorus, stateRoundTripReachesTheDsp)
{
    HalvennaAnalogChorusAudioProcessor processor;
    const std::pair<const char*, float> values[] = { { "rate", 3.1f },   { "depth", 72.0f }, { "delay", 41.5f },
                                                     { "feedback", 60.0f }, { "mix", 12.0f }, { "input", -9.0f },
                                                     { "output", 4.5f } };
    for (const auto& [id, value] : values)
        setParameter (processor, id, value);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    HalvennaAnalogChorusAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& [id, value] : values)
        EXPECT_FLOAT_EQ (restored.treeState.getRawParameterValue (id)->load(), value) << id;

    // Restoring the state must reach the dsp atomics as well as the tree.
    EXPECT_FLOAT_EQ (restored.dsp.rateHz.load(), 3.1f);
    EXPECT_FLOAT_EQ (restored.dsp.depthPercent.load(), 72.0f);
    EXPECT_FLOAT_EQ (restored.dsp.delayMs.load(), 41.5f);
    EXPECT_FLOAT_EQ (restored.dsp.feedbackPercent.load(), 60.0f);
    EXPECT_FLOAT_EQ (restored.dsp.inputGainDb.load(), -9.0f);
    EXPECT_FLOAT_EQ (restored.dsp.outputGainDb.load(), 4.5f);
}

// With the mix at 0 the chorus never reaches the output, but both soft clips
// do: small signals see 1.5 x 1.5 gain.
TEST (HalvennaChorus, mixZeroIsTheTwoSoftClips)
{
    // Trace for 0.5: the input clip gives 0.75 − 0.0625 = 0.6875, and the output clip gives
    // 1.03125 − 0.16248 ≈ 0.86877. Input 1.2 is limited to 1 first and the cubic keeps it at 1;
    // 0.01 comes out near 1.5 × 1.5 × 0.01 = 0.0225.
    const std::pair<float, float> cases[] = {
        { 0.5f, 0.8687744f },
        { 0.01f, 0.0224976f },
        { -0.5f, -0.8687744f },
        { 1.2f, 1.0f },
        { 0.0f, 0.0f },
    };

    for (const auto& [in, out] : cases)
    {
        HalvennaAnalogChorusAudioProcessor processor;
        setParameter (processor, mixID, 0.0f);
        ProcessorRunner runner (processor, 48000.0, 64);
        const auto result = runner.processConstant (in, 256);

        // Every 37th of the 256 samples on both channels, so samples from the first block are
        // checked along with the later ones.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; i += 37)
                EXPECT_NEAR (result.getSample (c, i), out, 1.0e-6f) << "input " << in;
    }

    EXPECT_EQ (tarnwell::cubicSoftClip (1.2f), 1.0f);
    EXPECT_FLOAT_EQ (tarnwell::cubicSoftClip (0.5f), 0.6875f);
}

TEST (HalvennaChorus, trimsAreDecibelGains)
{
    // -24 dB is 10^(-1.2) ≈ 0.0631 and 6 dB is about 1.995; -100 dB maps to exactly 0.
    EXPECT_NEAR (tarnwell::decibelGain (-24.0f), 0.0630957f, 1.0e-7f);
    EXPECT_NEAR (tarnwell::decibelGain (6.0f), 1.9952624f, 1.0e-6f);
    EXPECT_EQ (tarnwell::decibelGain (-100.0f), 0.0f);

    // Input -24 dB, mix 0: 0.5 becomes clip(clip(0.5 * 0.0630957)).
    HalvennaAnalogChorusAudioProcessor processor;
    setParameter (processor, mixID, 0.0f);
    setParameter (processor, inputID, -24.0f);
    ProcessorRunner runner (processor, 44100.0, 128);
    const auto result = runner.processConstant (0.5f, 128);

    // 0.5 × 0.0631 ≈ 0.03155; the first clip gives about 0.04731 and the second about 0.07091,
    // which is the 0.0709 expected at sample 5 of the right channel.
    const auto expected = tarnwell::cubicSoftClip (tarnwell::cubicSoftClip (0.5f * tarnwell::decibelGain (-24.0f)));
    EXPECT_FLOAT_EQ (result.getSample (0, 100), expected);
    EXPECT_NEAR (result.getSample (1, 5), 0.0709f, 1.0e-4f);
}

TEST (HalvennaChorus, silenceStaysSilentAtEverySetting)
{
    // The settings are the defaults, every loud setting at once, the fastest rate with the
    // shortest delay, and the slowest rate with the longest delay and no depth.
    const std::vector<std::pair<const char*, float>> settings[] = {
        {},
        { { "mix", 100.0f }, { "feedback", 90.0f }, { "depth", 100.0f }, { "input", 24.0f }, { "output", 24.0f } },
        { { "rate", 5.0f }, { "delay", 10.0f }, { "mix", 100.0f } },
        { { "rate", 0.1f }, { "delay", 50.0f }, { "depth", 0.0f } },
    };

    for (const auto& setting : settings)
    {
        HalvennaAnalogChorusAudioProcessor processor;
        for (const auto& [id, value] : setting)
            setParameter (processor, id, value);

        ProcessorRunner runner (processor, 48000.0, 256);
        const auto result = runner.processConstant (0.0f, 48000);
        // The magnitude must be exactly zero over one second on both channels: silent input may
        // leave no residue from any stage.
        EXPECT_EQ (result.getMagnitude (0, result.getNumSamples()), 0.0f);
    }
}

TEST (HalvennaChorus, wetTailContinuesIntoSilence)
{
    HalvennaAnalogChorusAudioProcessor processor;
    setParameter (processor, mixID, 100.0f);
    setParameter (processor, feedbackID, 50.0f);
    ProcessorRunner runner (processor, 48000.0, 256);

    auto signal = makeNoise (2, 4800);
    runner.process (signal);
    const auto tail = runner.processConstant (0.0f, 2048);

    // Mix 100 and feedback 50 keep signal recirculating after the noise stops, so the first 1024
    // silent samples of channel 0 must still exceed 0.001.
    EXPECT_GT (tail.getMagnitude (0, 0, 1024), 1.0e-3f);
}

// Each channel has its own low-pass: a silent right channel stays exactly
// silent beside a busy left one, and identical channels come out identical.
TEST (HalvennaChorus, channelsKeepSeparateFilterState)
{
    HalvennaAnalogChorusAudioProcessor processor;
    setParameter (processor, mixID, 100.0f);
    ProcessorRunner runner (processor, 48000.0, 128);

    auto leftOnly = makeNoise (2, 4096);
    leftOnly.clear (1, 0, leftOnly.getNumSamples());
    runner.process (leftOnly);

    EXPECT_GT (leftOnly.getMagnitude (0, 0, 4096), 0.1f);
    EXPECT_EQ (leftOnly.getMagnitude (1, 0, 4096), 0.0f);

    HalvennaAnalogChorusAudioProcessor second;
    setParameter (second, mixID, 100.0f);
    ProcessorRunner secondRunner (second, 48000.0, 128);
    auto same = makeNoise (2, 4096);
    // Channel 1 becomes a copy of channel 0, and the two outputs must match bit for bit.
    same.copyFrom (1, 0, same, 0, 0, 4096);
    secondRunner.process (same);

    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (same.getSample (0, i), same.getSample (1, i)) << i;
}

// The mix is not smoothed: the wet path does not depend on it, so a processor
// moved from mix 0 to 100 matches one that was at 100 all along from the
// very next sample.
TEST (HalvennaChorus, mixMovesWithoutRamp)
{
    const auto input = makeNoise (2, 2048);

    HalvennaAnalogChorusAudioProcessor moved, fullyWet;
    setParameter (moved, mixID, 0.0f);
    setParameter (fullyWet, mixID, 100.0f);
    ProcessorRunner movedRunner (moved, 48000.0, 64), wetRunner (fullyWet, 48000.0, 64);

    auto movedOut = input;
    auto wetOut = input;
    // With blocks of 64 a block starts at 1024, where the moved processor goes fully wet. From
    // there on its output must equal the always-wet one, while sample 1023, still dry, must
    // differ.
    movedRunner.process (movedOut, [&] (int start) { if (start == 1024) setParameter (moved, mixID, 100.0f); });
    wetRunner.process (wetOut);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 1024; i < 2048; ++i)
            ASSERT_EQ (movedOut.getSample (c, i), wetOut.getSample (c, i)) << i;

        EXPECT_NE (movedOut.getSample (c, 1023), wetOut.getSample (c, 1023));
    }
}

TEST (HalvennaChorus, longBlocksMatchPreparedSizeBlocks)
{
    const auto input = makeNoise (2, 3000);

    HalvennaAnalogChorusAudioProcessor a, b;
    ProcessorRunner small (a, 48000.0, 64);
    auto expected = input;
    small.process (expected);

    ProcessorRunner large (b, 48000.0, 64);
    auto actual = input;
    juce::MidiBuffer midi;
    // 3000 samples is 46 blocks of 64 plus 56; the result must equal processing in prepared-size
    // blocks.
    b.processBlock (actual, midi); // 3000 samples after preparing for 64

    expectBuffersEqual (actual, expected);

    juce::AudioBuffer<float> empty (2, 0);
    // A zero-length block must go through without failing.
    b.processBlock (empty, midi);
}

TEST (HalvennaChorus, lowSampleRatesStayStableAndFinite)
{
    // 24000 and 24001 Hz sit on either side of the rate at which 12 kHz reaches Nyquist; 8 kHz and
    // 192 kHz are the extremes.
    for (const auto rate : { 8000.0, 11025.0, 22050.0, 24000.0, 24001.0, 192000.0 })
    {
        HalvennaAnalogChorusAudioProcessor processor;
        setParameter (processor, mixID, 100.0f);
        setParameter (processor, feedbackID, 90.0f);
        ProcessorRunner runner (processor, rate, 512);

        auto buffer = makeNoise (2, (int) rate, 3, 1.0f);
        runner.process (buffer);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) <= 1.0f)
                    << "rate " << rate << " sample " << i;

        // The second half must still carry signal above 0.01, so the output has not gone silent.
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples() / 2, buffer.getNumSamples() / 2), 0.01f) << rate;
    }
}

TEST (HalvennaChorus, monoLayoutProcesses)
{
    HalvennaAnalogChorusAudioProcessor processor;
    setParameter (processor, mixID, 0.0f);
    ProcessorRunner runner (processor, 48000.0, 32, 1);
    const auto result = runner.processConstant (0.5f, 96);

    EXPECT_EQ (result.getNumChannels(), 1);
    // Mono with mix 0 gives the same two-clip value as stereo: 0.8687744 for an input of 0.5.
    EXPECT_NEAR (result.getSample (0, 95), 0.8687744f, 1.0e-6f);
}

// A NaN or infinite input sample leaves no trace past the block after it.
TEST (HalvennaChorus, outputIsFiniteAgainAfterNonFiniteInput)
{
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<HalvennaAnalogChorusAudioProcessor>(); });
}

TEST (HalvennaChorus, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        HalvennaAnalogChorusAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        auto buffer = makeNoise (channels, blockSize * 20);
        // A rate change at block 10 checks that moving a parameter mid-run allocates nothing
        // either.
        const auto changes = [&] (int block) {
            if (block == 10)
                setParameter (processor, rateID, 4.0f);
        };

        // The first block runs unguarded.
        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes, 1), -1) << "block size " << blockSize;

        // A block longer than prepared is cut into prepared-size pieces.
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u);
    }
}

// Parameters change on another thread while the audio thread processes:
// the sanitizer builds watch this one for races.
TEST (HalvennaChorus, parametersChangeWhileProcessing)
{
    HalvennaAnalogChorusAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    auto buffer = makeNoise (2, 128);

    processWhileAutomating (processor, buffer, 400, 11, [&] (int) {
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)));
    });
}

// At ordinary rates the wet low-pass is the 12 kHz, Q 0.4 design; where
// 12 kHz reaches Nyquist it moves to 0.45 of the rate.
TEST (HalvennaChorus, lowPassDesignFollowsTheRate)
{
    // The design leaves 12 kHz only once 12 kHz is no longer below Nyquist. At 24001 Hz Nyquist is
    // 12000.5, so 12 kHz stays; at 24000 Hz it is exactly 12000, so the design drops to 0.45 ×
    // 24000 = 10800, and 22050 Hz gives 9922.5.
    const std::pair<double, float> cases[] = { { 44100.0, 12000.0f }, { 48000.0, 12000.0f }, { 96000.0, 12000.0f },
                                               { 24001.0, 12000.0f }, { 24000.0, 10800.0f }, { 22050.0, 9922.5f } };

    for (const auto& [rate, designHz] : cases)
    {
        HalvennaAnalogChorusAudioProcessor processor;
        processor.prepareToPlay (rate, 256);

        const auto expected = juce::dsp::IIR::Coefficients<float>::makeLowPass (rate, designHz, 0.4f);

        for (auto* filter : { &processor.dsp.evenLowPass, &processor.dsp.oddLowPass })
        {
            // A JUCE biquad keeps five coefficients with a0 divided out, and each must equal the
            // reference exactly.
            ASSERT_EQ (filter->coefficients->coefficients.size(), 5) << rate;

            for (int i = 0; i < 5; ++i)
                EXPECT_EQ (filter->coefficients->coefficients[i], expected->coefficients[i]) << rate << " #" << i;
        }
    }
}
