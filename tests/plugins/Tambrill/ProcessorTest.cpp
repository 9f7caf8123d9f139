/*
 * Tests for TambrillAudioProcessor: its parameter layout and texts, the division table, the rule
 * that turns tempo and division into a slice length, saving and restoring state, allocation in
 * processBlock, long blocks against prepared-size blocks, non-finite input and automation from
 * another thread. The three local helpers find a parameter by ID and convert between real values,
 * normalised values and display text through the parameter's own conversions, so range and step
 * come from the processor. Most tests build a fresh processor, change parameters with
 * setParameter, then read its atomic copies or samplesPerSlice directly. The support headers drive
 * the processor the way a host does.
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
#include <limits>
#include <thread>

using namespace tarnwell::test;

namespace
{
// Throws when the ID is not found, so a wrong ID fails the test with its name instead of
// dereferencing a null pointer.
juce::RangedAudioParameter& parameter (juce::AudioProcessor& processor, const juce::String& id)
{
    if (auto* ranged = findParameter (processor, id))
        return *ranged;

    throw std::runtime_error ("no parameter " + id.toStdString());
}

juce::String textOf (juce::AudioProcessor& processor, const juce::String& id, float realValue)
{
    auto& p = parameter (processor, id);
    // getText takes a normalised value, so the real value is mapped into 0 to 1 first; 100 is the
    // maximum text length.
    return p.getText (p.convertTo0to1 (realValue), 100);
}

// What a host that types `text` into the parameter's field ends up with.
float valueForText (juce::AudioProcessor& processor, const juce::String& id, const juce::String& text)
{
    auto& p = parameter (processor, id);
    // getValueForText yields a normalised value, mapped back to the real range here; text outside
    // the range lands on its edge, as "30 dB" gives 24 below.
    return p.convertFrom0to1 (p.getValueForText (text));
}
} // namespace

TEST (TambrillProcessor, identityAndParameters)
{
    TambrillAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tambrill");
    // Before any prepareToPlay the slice length is 44100 and the division is index 10, "1/8".
    EXPECT_EQ (processor.samplesPerSlice, 44100);
    EXPECT_EQ (processor.divisionIndex.load(), 10);

    // Each row gives ID, name, range, step, default and the default's text; "time" steps through
    // whole division indices.
    expectParameters (processor, {
        { "time", "Time", 0.0f, 19.0f, 1.0f, 10.0f, "1/8" },
        { "input", "Input", -24.0f, 24.0f, 0.01f, 0.0f, "0 dB" },
        { "mix", "Mix", 0.0f, 100.0f, 0.01f, 100.0f, "100.00 %" },
        { "output", "Output", -24.0f, 24.0f, 0.01f, 0.0f, "0 dB" },
    });

    // The "time" choices must be exactly the division name table, in the same order.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, timeID)).choices,
               TambrillAudioProcessor::getDivisionNames());

    // The default state is this XML with the parameters in alphabetical ID order, wrapped by
    // stateBlockFor.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"input\" value=\"0.0\"/>"
                            "<PARAM id=\"mix\" value=\"100.0\"/><PARAM id=\"output\" value=\"0.0\"/>"
                            "<PARAM id=\"time\" value=\"10.0\"/></PARAMETERS>";
    EXPECT_EQ (stateOf (processor), stateBlockFor (xml));
}

TEST (TambrillProcessor, divisionTableHoldsTwentyNamedLengths)
{
    const auto names = TambrillAudioProcessor::getDivisionNames();
    ASSERT_EQ (names.size(), 20);
    EXPECT_EQ (names[0], "1/64 T");
    EXPECT_EQ (names[10], "1/8");
    EXPECT_EQ (names[13], "1/4");
    EXPECT_EQ (names[17], "1/2 D");
    EXPECT_EQ (names[19], "2 BARS");

    TambrillAudioProcessor processor;
    // Beats are quarter notes: index 9 is 0.5 x 2/3, index 2 is 0.0625 x 1.5, and index 18 is four
    // quarters.
    EXPECT_EQ (processor.divisionBeats[9], 0.33333334f);
    EXPECT_EQ (processor.divisionBeats[2], 0.09375f);
    EXPECT_EQ (processor.divisionBeats[18], 4.0f);

    // Triplets are two thirds, dotted one and a half times the plain value.
    for (int plain : { 1, 4, 7, 10, 13, 16 })
    {
        // Triplets use a tolerant compare because 2/3 is inexact; dotted values are checked
        // exactly since x1.5 on these powers of two is exact in float.
        EXPECT_FLOAT_EQ (processor.divisionBeats[plain - 1], processor.divisionBeats[plain] * 2.0f / 3.0f) << names[plain];
        EXPECT_EQ (processor.divisionBeats[plain + 1], processor.divisionBeats[plain] * 1.5f) << names[plain];
    }
}

TEST (TambrillProcessor, parameterTexts)
{
    TambrillAudioProcessor processor;

    // Values that round to zero print as a bare "0 dB" or "0 %"; others print with two decimals.
    const std::tuple<const char*, float, const char*> toText[] = {
        { "input", 0.0049f, "0 dB" },   { "input", -24.0f, "-24.00 dB" }, { "input", 12.345f, "12.35 dB" },
        { "output", -3.5f, "-3.50 dB" }, { "mix", 0.004f, "0 %" },          { "mix", 50.0f, "50.00 %" },
        { "time", 13.0f, "1/4" },        { "time", 19.0f, "2 BARS" },        { "time", 0.0f, "1/64 T" },
    };

    for (const auto& [id, value, text] : toText)
        EXPECT_EQ (textOf (processor, id, value), text) << id << " " << value;

    // Text above or below the range clamps ("-5" gives 0), unparsable text gives 0, a leading
    // space is accepted, and "1/4 t" matches no name and falls to index 0.
    const std::tuple<const char*, const char*, float> fromText[] = {
        { "input", "30 dB", 24.0f }, { "input", "-6 dB", -6.0f }, { "output", "abc", 0.0f },
        { "mix", "50 %", 50.0f },    { "mix", "-5", 0.0f },       { "output", " 1.25", 1.25f },
        { "time", "1/4", 13.0f },    { "time", "1/4 t", 0.0f },   { "time", "2 BARS", 19.0f },
    };

    for (const auto& [id, text, value] : fromText)
        EXPECT_FLOAT_EQ (valueForText (processor, id, text), value) << id << " \"" << text << "\"";
}

// Any change copies all four raw values, on the thread that made it.
TEST (TambrillProcessor, parameterCopiesFollowTheTree)
{
    TambrillAudioProcessor processor;

    // The check inside the thread shows the copy is written on the thread that calls setParameter,
    // before join.
    std::thread setter ([&] {
        setParameter (processor, mixID, 37.5f);
        EXPECT_EQ (processor.mixPercent.load(), 37.5f);
    });
    setter.join();

    setParameter (processor, timeID, 19.0f);
    setParameter (processor, inputID, -6.5f);
    setParameter (processor, outputID, 3.25f);

    EXPECT_EQ (processor.divisionIndex.load(), 19);
    EXPECT_EQ (processor.inputGainDb.load(), -6.5f);
    EXPECT_EQ (processor.outputGainDb.load(), 3.25f);
    // The length follows at the next boundary, not on the change.
    EXPECT_EQ (processor.samplesPerSlice, 44100);
}

// (60 / bpm) x quarter notes x rate in single precision, truncated.
TEST (TambrillProcessor, divisionLengthRule)
{
    // Expected slice lengths for one division at 120 bpm, at 44.1 kHz and 48 kHz.
    struct Row
    {
        int index;
        int at120Bpm44k, at120Bpm48k;
    };

    // Worked: index 10 is 0.5 beats, 0.5 s x 0.5 x 44100 = 11025; index 0 gives 918.75, truncated
    // to 918.
    const Row rows[] = {
        { 0, 918, 1000 },     { 1, 1378, 1500 },   { 7, 5512, 6000 },     { 9, 7350, 8000 },     { 10, 11025, 12000 },
        { 12, 14700, 16000 }, { 13, 22050, 24000 }, { 18, 88200, 96000 }, { 19, 176400, 192000 },
    };

    TambrillAudioProcessor processor;

    for (const auto& row : rows)
    {
        const auto beats = processor.divisionBeats[row.index];
        EXPECT_EQ (tambrill::samplesPerDivision (120.0f, beats, 44100.0f), row.at120Bpm44k) << row.index;
        EXPECT_EQ (tambrill::samplesPerDivision (120.0f, beats, 48000.0f), row.at120Bpm48k) << row.index;
    }

    // At 128 bpm: 0.46875 x 0.5 x 44100 = 10335.9, truncated to 10335.
    EXPECT_EQ (tambrill::samplesPerDivision (128.0f, processor.divisionBeats[10], 44100.0f), 10335);
    EXPECT_EQ (tambrill::samplesPerDivision (128.0f, processor.divisionBeats[13], 44100.0f), 20671);

    // A tempo of 0 saturates; no rate and no tempo is not a number, hence 0.
    EXPECT_EQ (tambrill::samplesPerDivision (0.0f, 0.5f, 44100.0f), std::numeric_limits<int>::max());
    // A zero rate times an infinite beat length is NaN, which the rule turns into 0 rather than
    // saturating.
    EXPECT_EQ (tambrill::samplesPerDivision (0.0f, 0.5f, 0.0f), 0);
    EXPECT_EQ (tambrill::samplesPerDivision (1.0e-30f, 8.0f, 192000.0f), std::numeric_limits<int>::max());
    EXPECT_EQ (tambrill::samplesPerDivision (-1.0e-30f, 8.0f, 192000.0f), std::numeric_limits<int>::min());

    // prepareToPlay recomputes the length from the held 120 bpm and the current division, and
    // gives the fades the new rate.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.samplesPerSlice, 12000);
    EXPECT_EQ (processor.fadeOutOdd.sampleRate, 48000.0f);

    // A division change reaches samplesPerSlice through this second prepareToPlay: 0.5 x 4 x 48000
    // = 96000.
    setParameter (processor, timeID, 18.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.samplesPerSlice, 96000);
}

TEST (TambrillProcessor, stateRoundTrip)
{
    TambrillAudioProcessor processor;
    setParameter (processor, timeID, 3.0f);
    setParameter (processor, inputID, -7.25f);
    setParameter (processor, mixID, 62.5f);
    setParameter (processor, outputID, 11.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    TambrillAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (restored.divisionIndex.load(), 3);
    EXPECT_EQ (restored.inputGainDb.load(), -7.25f);
    EXPECT_EQ (restored.mixPercent.load(), 62.5f);
    EXPECT_EQ (restored.outputGainDb.load(), 11.0f);
    EXPECT_EQ (stateOf (restored), stateOf (processor));

    // A state whose root is not PARAMETERS is ignored, so the restored values stay.
    const auto foreign = stateBlockFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OTHER><PARAM id=\"time\" value=\"1.0\"/></OTHER>");
    restored.setStateInformation (foreign.data(), (int) foreign.size());
    EXPECT_EQ (restored.divisionIndex.load(), 3);
}

TEST (TambrillProcessor, processBlockDoesNotAllocate)
{
    // Counting only works when this test binary supplies the allocation functions.
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        TambrillAudioProcessor processor;
        ProcessorRunner runner (processor, 44100.0, blockSize, channels);
        runner.playHead.playing = true;
        setParameter (processor, timeID, 0.0f);
        auto buffer = makeNoise (channels, blockSize * 60);

        // Each listed block exercises one path: a division change, a tempo change, a stop, a
        // restart just before timeline zero and an output change.
        const auto changes = [&] (int block) {
            if (block == 10)
                setParameter (processor, timeID, 13.0f);
            if (block == 20)
                runner.playHead.bpm = 97.5;
            if (block == 30)
                runner.playHead.playing = false;
            if (block == 35)
            {
                // From here on each block spans the timeline's zero.
                runner.playHead.playing = true;
                runner.playHead.timeInSamples = -blockSize / 2;
            }
            if (block == 40)
                setParameter (processor, outputID, -3.0f);
        };

        // -1 means no block allocated.
        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;

        // A block longer than prepared is cut into prepared-size pieces.
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u);
    }
}

// Worked sample by sample, a block longer than prepared sounds the same as
// the prepared-size blocks it is cut into.
TEST (TambrillProcessor, longBlockMatchesPreparedBlocks)
{
    // Both runs process the same noise into a processor prepared for 256 samples, either as one
    // 20000-sample call or through the runner's prepared-size blocks.
    const auto run = [] (bool oneLongBlock) {
        TambrillAudioProcessor processor;
        setParameter (processor, timeID, 6.0f);
        setParameter (processor, mixID, 80.0f);
        ProcessorRunner runner (processor, 44100.0, 256);
        runner.playHead.playing = true;
        auto buffer = makeNoise (2, 20000);

        if (oneLongBlock)
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }
        else
        {
            runner.process (buffer);
        }

        return buffer;
    };

    expectBuffersEqual (run (true), run (false));
}

TEST (TambrillProcessor, nonFiniteInputLeavesNoTrace)
{
    // The shared check feeds non-finite samples to a fresh processor from the factory.
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<TambrillAudioProcessor>(); });
}

// Another thread moves every parameter while the gate runs: the sanitizer
// builds watch this one for races.
TEST (TambrillProcessor, automationWhileProcessing)
{
    TambrillAudioProcessor processor;
    ProcessorRunner runner (processor, 44100.0, 128);
    runner.playHead.playing = true;
    auto buffer = makeNoise (2, 128);

    // After each round the callback requires the last sample of both channels to be finite.
    processWhileAutomating (processor, buffer, 400, 5, [&] (int) {
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)));
    });
}
