#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace tarnwell::test;
using Effect = WavorelPitchVibratoEffect<float>;

namespace
{
juce::AudioBuffer<float> noise (int channels, int samples, unsigned seed = 5)
{
    return makeNoise (channels, samples, seed);
}

// Sample n holds n + offset: read back from the line, the wet signal is the
// read position itself, so n + offset - wet is the delay in samples.
juce::AudioBuffer<float> ramp (int channels, int samples, float offset = 0.0f)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, (float) i + offset);

    return buffer;
}

juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// A free-running LFO at its slowest, so that the delay barely moves.
void holdTheLfo (WavorelPitchVibratoAudioProcessor& processor)
{
    setParameter (processor, syncID, 0.0f);
    setParameter (processor, speedID, 0.0f);
}
} // namespace

TEST (WavorelVibrato, identityAndParameters)
{
    WavorelPitchVibratoAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Wavorel Pitch Vibrato Effect");

    expectParameters (processor, {
        { "vibrato", "Vibrato", 0.2f, 50.0f, 0.01f, 10.0f, "10.00", 2 },
        { "sync", "Sync", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "speed", "Speed", 0.0f, 10.0f, 0.01f, 1.0f, "1.00" },
        { "speedSynced", "Speed Synced", 0.0f, 18.0f, 1.0f, 13.0f, "1/4" },
        { "mix", "Mix", 0.0f, 100.0f, 0.01f, 100.0f, "100.00" },
    });

    const auto& parameters = processor.getParameters();
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameters[1]), nullptr);
    EXPECT_EQ (parameters[1]->getText (0.0f, 100), "Off");
}

TEST (WavorelVibrato, busRuleIsItsOwn)
{
    using Set = juce::AudioChannelSet;
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::mono(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::mono(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::mono(), Set::createLCR(), false },
    };

    WavorelPitchVibratoAudioProcessor processor;

    for (const auto& [in, out, accepted] : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (in, out)), accepted)
            << in.getDescription() << " to " << out.getDescription();

    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noInput));
}

TEST (WavorelVibrato, noteValueTextsBothWays)
{
    const char* names[] = { "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D", "1/16 T", "1/16", "1/16 D", "1/8 T",
                            "1/8",    "1/8 D", "1/4 T", "1/4",    "1/4 D", "1/2 T", "1/2",   "1/2 D", "1 BAR" };

    WavorelPitchVibratoAudioProcessor processor;
    auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[3]);
    ASSERT_NE (p, nullptr);

    for (int i = 0; i < 19; ++i)
    {
        EXPECT_EQ (p->getText (p->convertTo0to1 ((float) i), 100), names[i]);
        EXPECT_EQ (p->getText (p->convertTo0to1 ((float) i), 2), names[i]) << "the length limit is ignored";
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValueForText (names[i])), (float) i) << names[i];
    }

    const std::pair<const char*, float> texts[] = {
        { "1/4", 13.0f }, { "1/2 D", 17.0f }, { "1/8 D", 11.0f }, { "1/64 T", 0.0f }, { "1 BAR", 18.0f },
        { "1/4 ", 18.0f }, { "1/3", 18.0f },  { "", 18.0f },      { "1/4 t", 18.0f }, { "13", 18.0f },
    };

    for (const auto& [text, index] : texts)
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValueForText (text)), index) << '"' << text << '"';
}

TEST (WavorelVibrato, freshStateBlockIsExact)
{
    WavorelPitchVibratoAudioProcessor processor;
    const auto block = stateOf (processor);

    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"mix\" value=\"100.0\"/>"
                            "<PARAM id=\"speed\" value=\"1.0\"/><PARAM id=\"speedSynced\" value=\"13.0\"/>"
                            "<PARAM id=\"sync\" value=\"1.0\"/><PARAM id=\"vibrato\" value=\"10.0\"/></PARAMETERS>";

    ASSERT_EQ (block.size(), xml.size() + 9);
    EXPECT_EQ (block.substr (8, xml.size()), xml);
}

TEST (WavorelVibrato, stateRoundTripReachesTheDsp)
{
    WavorelPitchVibratoAudioProcessor processor;
    const std::pair<const char*, float> values[] = {
        { "vibrato", 33.5f }, { "sync", 0.0f }, { "speed", 7.25f }, { "speedSynced", 4.0f }, { "mix", 42.0f }
    };

    for (const auto& [id, value] : values)
        setParameter (processor, id, value);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    WavorelPitchVibratoAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& [id, value] : values)
        EXPECT_FLOAT_EQ (restored.treeState.getRawParameterValue (id)->load(), value) << id;

    EXPECT_FLOAT_EQ (restored.dsp.depthMs.load(), 33.5f);
    EXPECT_FLOAT_EQ (restored.dsp.syncValue.load(), 0.0f);
    EXPECT_FLOAT_EQ (restored.dsp.speedHz.load(), 7.25f);
    EXPECT_FLOAT_EQ (restored.dsp.speedSyncedIndex.load(), 4.0f);
    EXPECT_FLOAT_EQ (restored.dsp.mixPercent.load(), 42.0f);
}

// Out-of-range values are limited; one that is not a number falls to the
// lower bound rather than reaching the LFO, where it would stay for good.
TEST (WavorelVibrato, settersLimitTheirValues)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    Effect effect;

    const std::tuple<void (Effect::*) (float), std::atomic<float> Effect::*, float, float> cases[] = {
        { &Effect::setDepthMs, &Effect::depthMs, 0.1f, 0.2f },
        { &Effect::setDepthMs, &Effect::depthMs, 80.0f, 50.0f },
        { &Effect::setDepthMs, &Effect::depthMs, nan, 0.2f },
        { &Effect::setSpeedHz, &Effect::speedHz, -1.0f, 0.0f },
        { &Effect::setSpeedHz, &Effect::speedHz, 12.0f, 10.0f },
        { &Effect::setSpeedHz, &Effect::speedHz, nan, 0.0f },
        { &Effect::setSpeedSyncedIndex, &Effect::speedSyncedIndex, 12.7f, 12.7f },
        { &Effect::setSpeedSyncedIndex, &Effect::speedSyncedIndex, 25.0f, 18.0f },
        { &Effect::setSpeedSyncedIndex, &Effect::speedSyncedIndex, nan, 0.0f },
        { &Effect::setMixPercent, &Effect::mixPercent, 140.0f, 100.0f },
        { &Effect::setMixPercent, &Effect::mixPercent, -3.0f, 0.0f },
        { &Effect::setMixPercent, &Effect::mixPercent, nan, 0.0f },
    };

    for (const auto& [set, field, in, out] : cases)
    {
        (effect.*set) (in);
        EXPECT_EQ ((effect.*field).load(), out) << in;
    }
}

// The tempo counts only strictly between 0 and 1000 bpm.
TEST (WavorelVibrato, hostTempoRule)
{
    const std::pair<juce::Optional<double>, float> cases[] = {
        { 90.0, 90.0f },   { 999.5, 999.5f },  { 0.001, 0.001f }, { 0.0, 120.0f },
        { 1000.0, 120.0f }, { -60.0, 120.0f }, { 5000.0, 120.0f }, { {}, 120.0f },
        { std::numeric_limits<double>::quiet_NaN(), 120.0f },
    };

    for (const auto& [bpm, tempo] : cases)
    {
        WavorelPitchVibratoAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, 64);
        runner.playHead.bpm = bpm;
        processor.dsp.hostTempo = 55.0f;
        runner.processConstant (0.1f, 64);
        EXPECT_FLOAT_EQ (processor.dsp.hostTempo, tempo) << (bpm.hasValue() ? *bpm : -1.0);
    }

    WavorelPitchVibratoAudioProcessor noPlayHead;
    ProcessorRunner runner (noPlayHead, 48000.0, 64);
    noPlayHead.setPlayHead (nullptr);
    noPlayHead.dsp.hostTempo = 55.0f;
    runner.processConstant (0.1f, 64);
    EXPECT_FLOAT_EQ (noPlayHead.dsp.hostTempo, 120.0f);
}

// One LFO cycle per note value, between 0.01 and 50 Hz; the phase advances
// by the block's rate for every sample of the block.
TEST (WavorelVibrato, lfoRates)
{
    struct Case
    {
        float sync, speed, noteIndex;
        double bpm;
        float rateHz, runsAtHz;
    };

    const Case cases[] = {
        { 1.0f, 1.0f, 13.0f, 120.0, 2.0f, 2.0f },    // "1/4"
        { 1.0f, 1.0f, 18.0f, 120.0, 0.5f, 0.5f },    // "1 BAR"
        { 1.0f, 1.0f, 11.0f, 90.0, 2.0f, 2.0f },     // "1/8 D"
        { 1.0f, 1.0f, 0.0f, 120.0, 48.0f, 48.0f },   // "1/64 T" is 0.4 x tempo
        { 1.0f, 1.0f, 0.0f, 125.0, 50.0f, 50.0f },
        { 1.0f, 1.0f, 0.0f, 200.0, 80.0f, 50.0f },   // held at 50 Hz
        { 1.0f, 1.0f, 13.0f, 0.0, 2.0f, 2.0f },      // no usable tempo: 120
        { 0.0f, 3.0f, 0.0f, 120.0, 3.0f, 3.0f },
        { 0.0f, 0.0f, 13.0f, 120.0, 0.0f, 0.01f },   // never at a standstill
    };

    for (const auto& c : cases)
    {
        WavorelPitchVibratoAudioProcessor processor;
        setParameter (processor, syncID, c.sync);
        setParameter (processor, speedID, c.speed);
        setParameter (processor, speedSyncedID, c.noteIndex);
        ProcessorRunner runner (processor, 48000.0, 32);
        runner.playHead.bpm = c.bpm;

        runner.processConstant (0.0f, 32);
        EXPECT_NEAR (processor.dsp.blockRateHz(), c.rateHz, c.rateHz * 1.0e-6f) << c.noteIndex << " at " << c.bpm;

        const auto expectedPhase = std::fmod (32.0 * 2.0 * juce::MathConstants<double>::pi * c.runsAtHz / 48000.0,
                                              2.0 * juce::MathConstants<double>::pi);
        EXPECT_NEAR (processor.dsp.lfoPhase, expectedPhase, 2.0e-5) << c.noteIndex << " at " << c.bpm;
    }
}

// Read from a ramp, the wet signal gives the delay itself: it starts at half
// the depth, swings between 0 and the depth (2400 samples at 50 ms and
// 48 kHz), and follows (sin + 1) / 2 x depth.
TEST (WavorelVibrato, delaySwingsBetweenZeroAndTheDepth)
{
    WavorelPitchVibratoAudioProcessor processor;
    setParameter (processor, syncID, 0.0f);
    setParameter (processor, speedID, 2.0f);
    setParameter (processor, vibratoID, 50.0f);
    ProcessorRunner runner (processor, 48000.0, 64);

    const auto input = ramp (2, 48000);
    auto output = input;
    runner.process (output);

    const auto increment = 2.0f * Effect::twoPi / 48000.0f;
    auto phase = 0.0f;
    auto shortest = 1.0e9f, longest = 0.0f;

    for (int n = 0; n < 48000; ++n)
    {
        const auto expected = (std::sin (phase) + 1.0f) * 0.5f * 50.0f / 1000.0f * 48000.0f;
        phase += increment;
        if (phase > Effect::twoPi)
            phase -= Effect::twoPi;

        if (n < 2400)
            continue; // the line still holds silence that far back

        const auto delay = input.getSample (0, n) - output.getSample (0, n);
        ASSERT_NEAR (delay, expected, 0.02f) << n;
        ASSERT_EQ (output.getSample (0, n), output.getSample (1, n)) << n;
        shortest = std::min (shortest, delay);
        longest = std::max (longest, delay);
    }

    EXPECT_NEAR (longest, 2400.0f, 0.05f);
    EXPECT_NEAR (shortest, 0.0f, 0.05f);

    // At the start the delay is half the depth: 1200 samples back is silence.
    EXPECT_EQ (output.getSample (0, 0), 0.0f);
    EXPECT_EQ (output.getSample (0, 1199), 0.0f);
}

TEST (WavorelVibrato, mixZeroIsTheInputAndMixFullIsTheWetAlone)
{
    const auto input = noise (2, 9000);

    WavorelPitchVibratoAudioProcessor dry;
    setParameter (dry, mixID, 0.0f);
    ProcessorRunner dryRunner (dry, 44100.0, 128);
    auto dryOut = input;
    dryRunner.process (dryOut);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (dryOut.getSample (c, i), input.getSample (c, i)) << i;

    // Mix 100 at a held LFO and the minimum depth of 8.82 samples: half of it,
    // 4.41 samples back, so the output is the input read between 4 and 5
    // samples earlier.
    WavorelPitchVibratoAudioProcessor wet;
    holdTheLfo (wet);
    setParameter (wet, vibratoID, 0.2f);
    ProcessorRunner wetRunner (wet, 44100.0, 128);
    auto wetOut = ramp (2, 600, 1.0f);
    wetRunner.process (wetOut);

    EXPECT_NEAR (wetOut.getSample (0, 500), 501.0f - 4.41f, 0.01f);

    // Mix 50 halves the way.
    WavorelPitchVibratoAudioProcessor half;
    holdTheLfo (half);
    setParameter (half, vibratoID, 0.2f);
    setParameter (half, mixID, 50.0f);
    ProcessorRunner halfRunner (half, 44100.0, 128);
    auto halfOut = ramp (2, 600, 1.0f);
    halfRunner.process (halfOut);

    EXPECT_NEAR (halfOut.getSample (1, 500), 501.0f - 4.41f / 2.0f, 0.01f);
}

// A delay of 0 reads the sample just written: at the trough of the LFO the
// wet signal is the current input.
TEST (WavorelVibrato, troughReadsTheCurrentInput)
{
    WavorelPitchVibratoAudioProcessor processor;
    holdTheLfo (processor);
    setParameter (processor, vibratoID, 50.0f);
    ProcessorRunner runner (processor, 48000.0, 64);
    processor.dsp.lfoPhase = 1.5f * juce::MathConstants<float>::pi;

    auto block = ramp (2, 64, 3.0f);
    runner.process (block);
    EXPECT_NEAR (block.getSample (0, 0), 3.0f, 1.0e-4f);
    EXPECT_NEAR (block.getSample (1, 10), 13.0f, 1.0e-3f);
}

// When the write position has just wrapped to 0 and the delay is a sliver of
// a sample, the read position rounds up to the line's length: that is slot 0
// (the sample just written), not slot 1 (a second ago).
TEST (WavorelVibrato, readAtTheLinesEndWrapsToTheNewestSample)
{
    WavorelPitchVibratoAudioProcessor processor;
    holdTheLfo (processor);
    setParameter (processor, vibratoID, 0.2f);
    ProcessorRunner runner (processor, 48000.0, 64);
    const auto length = processor.dsp.bufferLength;
    ASSERT_EQ (length, 48064);

    auto history = ramp (2, length, -1.0e6f);
    runner.process (history);
    ASSERT_EQ (processor.dsp.writePosition, 0);

    // 0.02 rad past the trough: about 0.001 samples of delay.
    processor.dsp.lfoPhase = 1.5f * juce::MathConstants<float>::pi + 0.02f;
    auto now = ramp (2, 1, 7.0f);
    runner.process (now);

    EXPECT_NEAR (now.getSample (0, 0), 7.0f, 0.01f);
    EXPECT_NEAR (now.getSample (1, 0), 7.0f, 0.01f);
}

TEST (WavorelVibrato, monoInStereoOutCarriesTheSameVibratoOnBothSides)
{
    WavorelPitchVibratoAudioProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.dsp.delayBuffer.getNumChannels(), 2);

    auto buffer = noise (2, 256 * 20);
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += 256)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 256);
        block.applyGain (1, 0, 256, 7.0f); // whatever the host leaves in the output channel
        processor.processBlock (block, midi);
    }

    EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.1f);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << i;
}

// Stereo, then mono blocks, then stereo again: channel 0 goes on with its
// history as if nothing happened; channel 1 comes back from silence. No
// allocation at any switch.
TEST (WavorelVibrato, channelCountChangeKeepsChannelZero)
{
    const auto input = noise (2, 64 * 60);

    WavorelPitchVibratoAudioProcessor switching, steady;
    ProcessorRunner switchingRunner (switching, 48000.0, 64), steadyRunner (steady, 48000.0, 64);
    auto steadyOut = input;
    steadyRunner.process (steadyOut);

    auto out = input;
    juce::MidiBuffer midi;

    for (int block = 0; block < 60; ++block)
    {
        const auto channels = (block >= 20 && block < 40) ? 1 : 2;
        juce::AudioBuffer<float> piece (out.getArrayOfWritePointers(), channels, block * 64, 64);

        AllocationGuard guard;
        switching.processBlock (piece, midi);
        ASSERT_EQ (guard.count(), 0u) << "block " << block;
        ASSERT_EQ (switching.dsp.getActiveChannels(), channels);
    }

    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), steadyOut.getSample (0, i)) << i;

    // Channel 1 while mono was left alone, and after it the line held only
    // what came in since: the delay (hundreds of samples at the default
    // 10 ms) reaches back past the one block since the switch, into silence.
    for (int i = 20 * 64; i < 40 * 64; ++i)
        ASSERT_EQ (out.getSample (1, i), input.getSample (1, i)) << i;

    EXPECT_EQ (out.getMagnitude (1, 40 * 64, 64), 0.0f);
    EXPECT_GT (steadyOut.getMagnitude (1, 40 * 64, 64), 0.1f);
    EXPECT_GT (out.getMagnitude (1, 55 * 64, 64), 0.1f);
}

// A block of no samples changes nothing: no tempo read, no line touched.
TEST (WavorelVibrato, zeroSampleBlockReturnsAtOnce)
{
    WavorelPitchVibratoAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 64);
    runner.processConstant (0.3f, 100);

    const auto position = processor.dsp.writePosition;
    const auto phase = processor.dsp.lfoPhase;
    processor.dsp.hostTempo = 77.0f;
    runner.playHead.bpm = 90.0;

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    EXPECT_EQ (processor.dsp.writePosition, position);
    EXPECT_EQ (processor.dsp.lfoPhase, phase);
    EXPECT_EQ (processor.dsp.hostTempo, 77.0f);

    juce::AudioBuffer<float> noChannels (0, 64);
    processor.processBlock (noChannels, midi);
    EXPECT_EQ (processor.dsp.writePosition, position);
    EXPECT_EQ (processor.dsp.hostTempo, 90.0f);
}

TEST (WavorelVibrato, prepareAgainEmptiesTheLineAndRestartsTheLfo)
{
    WavorelPitchVibratoAudioProcessor processor;
    ProcessorRunner runner (processor, 44100.0, 512);
    EXPECT_EQ (processor.dsp.bufferLength, 44100 + 512);
    runner.processConstant (0.4f, 3000);
    ASSERT_NE (processor.dsp.writePosition, 0);

    processor.prepareToPlay (96000.0, 128);
    EXPECT_EQ (processor.dsp.bufferLength, 96000 + 128);
    EXPECT_EQ (processor.dsp.writePosition, 0);
    EXPECT_EQ (processor.dsp.lfoPhase, 0.0f);
    EXPECT_EQ (processor.dsp.delayBuffer.getNumSamples(), 96128);
    EXPECT_EQ (processor.dsp.delayBuffer.getMagnitude (0, 96128), 0.0f);
}

// A NaN or infinite input sample leaves no trace past the block after it.
TEST (WavorelVibrato, outputIsFiniteAgainAfterNonFiniteInput)
{
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<WavorelPitchVibratoAudioProcessor>(); });
}

TEST (WavorelVibrato, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        WavorelPitchVibratoAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        auto buffer = noise (channels, blockSize * 30);
        const auto changes = [&] (int block) {
            if (block == 10)
                setParameter (processor, syncID, 0.0f);
            if (block == 20)
                runner.playHead.bpm = {};
        };

        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;

        // Longer than prepared: the line is longer than one block anyway.
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u);
    }
}

// Parameters change on another thread while the audio thread processes:
// the sanitizer builds watch this one for races.
TEST (WavorelVibrato, parametersChangeWhileProcessing)
{
    WavorelPitchVibratoAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    auto buffer = noise (2, 128);
    const auto tempoChange = [&] (int block) { runner.playHead.bpm = 60.0 + block; };

    processWhileAutomating (
        processor,
        buffer,
        400,
        13,
        [&] (int) {
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)));
        },
        tempoChange);
}
