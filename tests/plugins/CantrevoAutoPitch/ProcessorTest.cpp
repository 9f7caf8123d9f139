/*
 * Tests the auto-pitch engine directly, and the audio processor around it, by feeding sines, noise
 * and constants and then reading back the engine's detected pitch, detection counter, ratios and
 * ramp length. Engine tests call prepare and then process on `Engine`, so nothing else stands
 * between them and the engine. Processor tests go through ProcessorRunner and setParameter, so a
 * parameter change reaches the engine only when the next block is processed. `Sine` keeps its
 * sample index from call to call, so a tone cut into blocks of any size stays one unbroken
 * waveform. The checks cover detection timing and accuracy, snapping to the nearest enabled note,
 * passthrough, which channel is heard, empty and non-finite input, allocation and concurrent
 * parameter writes.
 */
#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace tarnwell::test;
using Engine = CantrevoAutoPitch<float>;

namespace
{
// Kept in double, and the phase is worked out in double, so the sine stays accurate after many
// seconds of samples.
constexpr double twoPi = 2.0 * 3.14159265358979323846;
// The pitch class index of A in the key order checked in identityAndParameters (C at 0, so A is
// 9), which makes table[A][4] equal to 440.
constexpr int A = 9;

// A sine that carries on from block to block.
struct Sine
{
    // Set by aggregate initialisation such as `Sine { 445.0, 48000.0 }`, which leaves the
    // amplitude at 0.5 and starts at sample 0.
    double hz, sampleRate;
    float amplitude = 0.5f;
    // The running sample index, shared by next and fill and never reset, so successive calls
    // continue the same waveform.
    long long n = 0;

    // Returns sample n and then advances n; sample 0 is always 0, and at 445 Hz and 48 kHz one
    // period is about 107.9 samples.
    float next() { return amplitude * (float) std::sin (twoPi * hz * (double) n++ / sampleRate); }

    // Writes only the given channel, so anything else in the buffer, such as the noise put in
    // channel 1 by the stereo tests, is left in place.
    void fill (juce::AudioBuffer<float>& buffer, int channel = 0)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, next());
    }
};

// Runs the engine over `samples` samples of the sine in blocks of `blockSize`.
void run (Engine& engine, Sine& sine, int samples, int blockSize = 64)
{
    // Allocated once at the full block size; the setSize call below shrinks it for a last, shorter
    // block without reallocating.
    juce::AudioBuffer<float> block (1, blockSize);

    for (int done = 0; done < samples; done += blockSize)
    {
        // The last block takes whatever remains: 100 samples in blocks of 64 are processed as 64
        // and then 36.
        const auto length = juce::jmin (blockSize, samples - done);
        block.setSize (1, length, false, false, true);
        sine.fill (block);
        engine.process (block);
    }
}

// Sets all twelve flags, not just the ones listed, so every class missing from the list is turned
// off.
void enableOnly (Engine& engine, const std::vector<int>& pitchClasses)
{
    for (int c = 0; c < Engine::numPitchClasses; ++c)
        engine.setNoteFlag (c, std::find (pitchClasses.begin(), pitchClasses.end(), c) != pitchClasses.end());
}

// Frequency from the positive-going zero crossings, interpolated between
// samples.
double measuredFrequency (const float* samples, int count, double sampleRate)
{
    // Interpolated crossing times in samples; -1 means none has been found yet, because a real
    // crossing time is never below 0.
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = 1; i < count; ++i)
    {
        // Only rising crossings are counted: a sample below zero followed by one at or above zero,
        // which gives one crossing per period.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            // Linear interpolation inside the step: -0.2 followed by 0.6 crosses a quarter of the
            // way along, at time i - 1 + 0.25.
            const auto t = (double) (i - 1) + (double) samples[i - 1] / (double) (samples[i - 1] - samples[i]);

            if (first < 0.0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    // There are crossings - 1 whole periods between the first and last crossing: 3 crossings
    // spanning 200 samples at 44100 Hz give 2 × 44100 / 200 = 441 Hz. Fewer than two crossings
    // give 0.
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}
} // namespace

TEST (CantrevoPitch, identityAndParameters)
{
    CantrevoAutoPitchAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Cantrevo Auto Pitch");

    expectParameters (processor, {
        { "key", "Key", 0.0f, 11.0f, 1.0f, 0.0f, "C" },
        { "scale", "Scale", 0.0f, 17.0f, 1.0f, 0.0f, "Major" },
        { "smooth", "Smooth", 0.0f, 100.0f, 0.01f, 20.0f, "20.00" },
        { "LR", "L/R", 0.0f, 1.0f, 1.0f, 0.0f, "Off" },
        { "noteC", "Note C", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteCS", "Note C#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteD", "Note D", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteDS", "Note D#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteE", "Note E", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteF", "Note F", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteFS", "Note F#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteG", "Note G", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteGS", "Note G#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteA", "Note A", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteAS", "Note A#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteB", "Note B", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
    });

    // The note parameters come straight after key, scale, smooth and L/R, in pitch-class order,
    // and every one of them starts enabled in the engine.
    for (int k = 0; k < Engine::numPitchClasses; ++k)
    {
        EXPECT_TRUE (processor.dsp.isNoteEnabled (k)) << k;
        EXPECT_EQ (noteParameterID (k), dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[4 + k])->paramID);
    }

    // This order fixes the pitch-class indices used by `A`, by enableOnly and by the rows of the
    // frequency table.
    EXPECT_EQ (processor.keyNames.joinIntoString (","), "C,C#,D,D#,E,F,F#,G,G#,A,A#,B");
    EXPECT_EQ (processor.scaleNames.joinIntoString (","),
               "Major,Minor,Harm Minor,Chromatic,Maj Pentatonic,Min Pentatonic,Maj Blues,Min Blues,Whole Tone,"
               "Ionian,Dorian,Phrygian,Lydian,Mixolydian,Aeolian,Locrian,Dim W-H,Dim H-W");
}

TEST (CantrevoPitch, keyAndScaleTextsBothWays)
{
    // Truncated toward zero; empty outside the list; the length limit ignored.
    const std::pair<float, const char*> keys[] = { { 3.0f, "D#" }, { 3.9f, "D#" }, { 0.0f, "C" }, { 11.0f, "B" },
                                                   { 12.0f, "" },  { -1.0f, "" } };
    // Truncation maps 3.9 to the same text as 3, values outside 0 to 11 give an empty text, and a
    // length limit of 1 still returns the whole of "D#".
    for (const auto& [value, text] : keys)
        EXPECT_EQ (keyValueToText (value, 1), text) << value;

    const std::pair<float, const char*> scales[] = { { 16.0f, "Dim W-H" }, { 12.0f, "Lydian" }, { 17.9f, "Dim H-W" },
                                                     { 18.0f, "" },        { -1.0f, "" } };
    for (const auto& [value, text] : scales)
        EXPECT_EQ (scaleValueToText (value, 1), text) << value;

    // Matching is exact and case-sensitive: "c#", a leading space and an empty text all give -1.
    const std::pair<const char*, float> keyTexts[] = { { "A#", 10.0f }, { "C", 0.0f }, { "B", 11.0f },
                                                       { "c#", -1.0f }, { " C#", -1.0f }, { "", -1.0f } };
    for (const auto& [text, value] : keyTexts)
        EXPECT_EQ (keyTextToValue (text), value) << text;

    const std::pair<const char*, float> scaleTexts[] = { { "Aeolian", 14.0f }, { "Minor", 1.0f }, { "Dim H-W", 17.0f },
                                                         { "Major ", -1.0f }, { "major", -1.0f } };
    for (const auto& [text, value] : scaleTexts)
        EXPECT_EQ (scaleTextToValue (text), value) << text;

    // A host that enters an unknown text sets the minimum.
    CantrevoAutoPitchAudioProcessor processor;
    // Parameters 0 and 1 are key and scale, in the order checked by identityAndParameters.
    auto* key = processor.getParameters()[0];
    auto* scale = processor.getParameters()[1];
    EXPECT_EQ (key->getText (key->getValueForText ("A#"), 100), "A#");
    // The -1 returned for an unknown text ends up as the normalised value 0, the bottom of the
    // range.
    EXPECT_EQ (key->getValueForText ("c#"), 0.0f);
    EXPECT_EQ (scale->getText (scale->getValueForText ("Aeolian"), 100), "Aeolian");
    EXPECT_EQ (scale->getValueForText ("Major "), 0.0f);
}

TEST (CantrevoPitch, noteFrequencyTable)
{
    const Engine engine;
    const auto& table = engine.getNoteFrequencyTable();
    // Column 0 of each pitch-class row, its lowest frequency; A starts at 27.5.
    const float lowest[] = { 32.703197f, 34.647827f, 36.708096f, 38.890873f, 41.203445f, 43.65353f,
                             46.249302f, 48.999428f, 51.913086f, 27.5f,      29.135235f, 30.867706f };

    for (int c = 0; c < Engine::numPitchClasses; ++c)
    {
        EXPECT_EQ (table[(size_t) c][0], lowest[c]) << c;

        // Each column doubles the one before it, worked out in double and then rounded to float,
        // so that 27.5 × 16 gives 440 at table[A][4] and 27.5 × 128 gives 3520 at table[A][7].
        for (int k = 1; k < Engine::octaveSteps; ++k)
            EXPECT_EQ (table[(size_t) c][(size_t) k], (float) (2.0 * (double) table[(size_t) c][(size_t) k - 1]))
                << c << " " << k;
    }

    EXPECT_EQ (table[0][7], 4186.0093f);
    EXPECT_EQ (table[8][7], 6644.875f);
    EXPECT_EQ (table[A][4], 440.0f);
    EXPECT_EQ (table[A][7], 3520.0f);
    EXPECT_EQ (table[11][7], 3951.0664f);
}

// floor(smooth / 100 x 0.2 x rate) steps, taken over at the next block; the
// smoother steps twice per sample.
TEST (CantrevoPitch, rampLengthFollowsSmoothAndRate)
{
    // Each case is rate, smooth and expected steps: 20 / 100 × 0.2 × 44100 = 1764, 100 at 44100
    // gives 8820, 20 at 48000 gives 1920, and 0 gives 0.
    const std::tuple<double, float, int> cases[] = {
        { 44100.0, 20.0f, 1764 }, { 44100.0, 100.0f, 8820 }, { 48000.0, 20.0f, 1920 }, { 48000.0, 0.0f, 0 },
    };

    for (const auto& [rate, smooth, steps] : cases)
    {
        CantrevoAutoPitchAudioProcessor processor;
        ProcessorRunner runner (processor, rate, 64);
        // prepare uses the default smooth of 20, so the expected value is floor(0.2 × 0.2 × rate),
        // with the inner product worked out in float.
        EXPECT_EQ (processor.dsp.getRampSteps(), (int) std::floor (0.2 * (double) (0.2f * (float) rate)))
            << "prepared with the default";

        setParameter (processor, smoothID, smooth);
        // A single block of silence is enough for the engine to pick up the new smooth value.
        runner.processConstant (0.0f, 64);
        EXPECT_EQ (processor.dsp.getRampSteps(), steps) << rate << " " << smooth;
    }
}

TEST (CantrevoPitch, detectsSteadySines)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        for (const auto hz : { 220.0, 440.0, 1000.0 })
        {
            Engine engine;
            engine.prepare (rate);
            Sine sine { hz, rate };

            // Once both rings hold the sine, the next detection is within 1 %
            // and every later one within 2 % (the ring is analysed in storage
            // order, so the splice at the write position moves the peaks a
            // little).
            run (engine, sine, Engine::ringSize);
            // Holds the first pitch reported after both rings have filled; 0 means no detection
            // has happened yet.
            float first = 0.0f;

            for (int i = 0; i < 8000; ++i)
            {
                // Feeding one sample at a time lets the loop see each detection on the sample
                // where it runs; a counter of 1 marks that sample, as
                // detectionScheduleAndStrictLevelGate shows.
                run (engine, sine, 1, 1);

                if (engine.getDetectionCounter() == 1)
                {
                    if (first == 0.0f)
                        first = engine.getDetectedPitch();

                    // A 2 % tolerance at 440 Hz is ±8.8 Hz.
                    ASSERT_NEAR (engine.getDetectedPitch(), hz, hz * 0.02) << rate << " sample " << i;
                }
            }

            // A 1 % tolerance at 440 Hz is ±4.4 Hz.
            EXPECT_NEAR (first, hz, hz * 0.01) << rate;
        }

        // 3000 Hz only at 48 kHz, where its period is a whole 4 analysis
        // samples: at 44.1 kHz (3.675) the peak three periods out can come
        // out highest by more than the 0.93 margin, and 1000 Hz is reported.
        for (const auto hz : { 70.0, 3000.0 })
        {
            if (hz == 3000.0 && rate != 48000.0)
                continue;

            Engine engine;
            engine.prepare (rate);
            Sine sine { hz, rate };
            // Two ring lengths of input, so that both rings are full and several detections have
            // been tried.
            run (engine, sine, 2 * Engine::ringSize);
            // -1 is the engine's value for no known pitch, the same value
            // passesThroughWhileNoPitchIsKnown checks.
            EXPECT_EQ (engine.getDetectedPitch(), -1.0f) << hz << " at " << rate;
        }
    }
}

// The first attempt comes at the 41st sample; after a detection the next one
// 40 samples later, after a quiet check 20 later. The counter shows which.
TEST (CantrevoPitch, detectionScheduleAndStrictLevelGate)
{
    // Each case is level, sample count and expected counter. The counter goes up by one per sample
    // and a check runs when it reaches 41. A check that passes the level gate sets it back to 1,
    // so the next check comes 40 samples later; a quiet check sets it to 21, so the next comes 20
    // samples later. For example, 0.1 for 61 samples is quiet at sample 41 (counter 21), reaches
    // 40 at sample 60, and is quiet again at sample 61.
    const std::tuple<float, int, int> cases[] = {
        { 0.5f, 40, 40 },    { 0.5f, 41, 1 },     { 0.5f, 80, 40 },    { 0.5f, 81, 1 },
        { 0.1f, 41, 21 },    { 0.1f, 60, 40 },    { 0.1f, 61, 21 },    { 0.15f, 41, 21 },
        { 0.1501f, 41, 1 },  { -0.1501f, 41, 1 }, { -0.15f, 61, 21 },
    };

    for (const auto& [level, samples, counter] : cases)
    {
        Engine engine;
        engine.prepare (44100.0);
        // The whole input goes in as a single block, so the schedule is followed inside one
        // process call.
        juce::AudioBuffer<float> buffer (1, samples);

        for (int i = 0; i < samples; ++i)
            buffer.setSample (0, i, level);

        engine.process (buffer);
        EXPECT_EQ (engine.getDetectionCounter(), counter) << level << " over " << samples;
    }
}

TEST (CantrevoPitch, nearestEnabledNoteLowerOnTies)
{
    const float onlyA[] = { 27.5f, 55.0f, 110.0f, 220.0f, 440.0f, 880.0f, 1760.0f, 3520.0f };
    // 300 is 80 Hz from 220 and 140 Hz from 440, so it goes to 220; 330 is 110 Hz from each and
    // takes the lower one; 660 lies midway between 440 and 880 and gives 440. Pitches outside the
    // table are held at its ends, 27.5 and 3520.
    const std::pair<float, float> cases[] = {
        { 300.0f, 220.0f }, { 340.0f, 440.0f }, { 330.0f, 220.0f }, { 660.0f, 440.0f },
        { 20.0f, 27.5f },   { 5000.0f, 3520.0f },
    };

    for (const auto& [pitch, nearest] : cases)
        EXPECT_EQ (Engine::nearestFrequency (onlyA, 8, pitch), nearest) << pitch;

    // Through the engine: with "smooth" at 0 the ratio is the target from the
    // sample of the detection on.
    Engine engine;
    engine.prepare (44100.0);
    enableOnly (engine, { A });
    // Brings the ramp down to zero steps, so the ratio jumps straight to its target.
    engine.requestRampReset (0.0f);
    Sine sine { 300.0, 44100.0 };
    run (engine, sine, 2 * Engine::ringSize);

    // Steps one sample at a time until the sample on which a detection runs.
    while (engine.getDetectionCounter() != 1)
        run (engine, sine, 1, 1);

    const auto pitch = engine.getDetectedPitch();
    ASSERT_NEAR (pitch, 300.0f, 3.0f);
    // An exact float comparison works because the target is 220 / pitch with no ramp in between,
    // about 0.733 for a 300 Hz input.
    EXPECT_EQ (engine.getTargetRatio(), 220.0f / pitch);
    EXPECT_EQ (engine.getCurrentRatio(), 220.0f / pitch);
}

// With every note off there is no nearest note: no correction, the ratio
// goes back to 1 over the ramp, two smoother steps per sample.
TEST (CantrevoPitch, allNotesOffMeansNoCorrection)
{
    CantrevoAutoPitchAudioProcessor processor;
    ProcessorRunner runner (processor, 44100.0, 64, 1);
    Sine sine { 445.0, 44100.0 };
    juce::AudioBuffer<float> buffer (1, 8192);
    sine.fill (buffer);
    // 8192 samples of a 445 Hz tone are enough to get a detection and a target of about 440 / 445
    // ≈ 0.989.
    runner.process (buffer);

    const auto target = processor.dsp.getTargetRatio();
    ASSERT_NEAR (target, 440.0f / 445.0f, 0.006f);

    for (int k = 0; k < Engine::numPitchClasses; ++k)
        setParameter (processor, noteParameterID (k), 0.0f);

    // setParameter alone does not reach the engine; the flags are taken over by the next
    // processBlock.
    EXPECT_EQ (processor.dsp.getTargetRatio(), target) << "note changes wait for the next block";

    juce::MidiBuffer midi;
    // One-sample blocks, so every processBlock call is one sample and the count of calls is a
    // count of samples.
    juce::AudioBuffer<float> one (1, 1);
    int samples = 0;

    do
    {
        one.setSample (0, 0, sine.next());
        processor.processBlock (one, midi);
        ++samples;
        // The target is 1 from the very first block after the change, while the current ratio
        // moves toward it over the ramp.
        ASSERT_EQ (processor.dsp.getTargetRatio(), 1.0f);
    } while (processor.dsp.getCurrentRatio() != 1.0f && samples < 5000);

    // With the default smooth of 20 at 44.1 kHz the ramp is 1764 steps, and at two steps per
    // sample it ends on sample 882.
    EXPECT_EQ (samples, 882) << "1764 steps at two per sample";
    EXPECT_NE (processor.dsp.getDetectedPitch(), -1.0f) << "the pitch is still known";
}

TEST (CantrevoPitch, passesThroughWhileNoPitchIsKnown)
{
    CantrevoAutoPitchAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    const auto input = makeNoise (2, 4096, 9, 0.14f);
    auto buffer = input;
    runner.process (buffer);

    EXPECT_EQ (processor.dsp.getDetectedPitch(), -1.0f);

    // Both output channels are compared, sample for sample, with channel 0 of the input,
    // unchanged, because no pitch is ever found.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (0, i)) << "channel " << c << " sample " << i;
}

// Both outputs carry the corrected left input; the right input is never
// heard.
TEST (CantrevoPitch, stereoOutputIsTheCorrectedLeftChannel)
{
    juce::AudioBuffer<float> outputs[2];

    // Each seed gives different noise in the right channel, while the left channel always gets the
    // same sine.
    for (unsigned seed : { 1u, 2u })
    {
        CantrevoAutoPitchAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, 256);
        // Both channels are filled with noise, and then the left one is overwritten with the sine.
        auto buffer = makeNoise (2, 16384, seed, 0.9f);
        Sine sine { 445.0, 48000.0 };
        sine.fill (buffer, 0);
        runner.process (buffer);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;

        outputs[seed - 1] = buffer;
    }

    // Identical outputs despite different right-channel noise show that the right input has no
    // effect.
    expectBuffersEqual (outputs[0], outputs[1]);
}

TEST (CantrevoPitch, sharpToneComesOutAtTheEnabledNote)
{
    // Each case is rate, input, enabled classes and expected output. 445 and 452 Hz go down to A
    // at 440, and 228 Hz goes to 220. With classes 0, 2, 4, 5, 7, 9 and 11 enabled, 452 Hz still
    // lies nearest A.
    const std::tuple<double, double, std::vector<int>, double> cases[] = {
        { 48000.0, 445.0, { A }, 440.0 },
        { 44100.0, 452.0, { A }, 440.0 },
        { 44100.0, 228.0, { A }, 220.0 },
        { 48000.0, 452.0, { 0, 2, 4, 5, 7, 9, 11 }, 440.0 },
    };

    for (const auto& [rate, inputHz, notes, expectedHz] : cases)
    {
        Engine engine;
        engine.prepare (rate);
        enableOnly (engine, notes);
        // A smooth of 20 gives the glide the default ramp length; at 44.1 kHz that is 1764 steps.
        engine.requestRampReset (20.0f);

        Sine sine { inputHz, rate };
        // One second of input, processed in place.
        juce::AudioBuffer<float> buffer (1, (int) rate);
        sine.fill (buffer);

        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            // Blocks of 512 that point into the buffer, so the corrected output replaces the
            // input; at 48 kHz that is 93 full blocks and a last one of 384 samples.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 1, start,
                                            juce::jmin (512, buffer.getNumSamples() - start));
            engine.process (block);
        }

        // The second half second, long after the glide; within the detector's
        // 1 % of the note.
        const auto half = buffer.getNumSamples() / 2;
        // Only the second half is measured, so the glide toward the note has no effect on the
        // measurement.
        const auto measured = measuredFrequency (buffer.getReadPointer (0, half), half, rate);
        EXPECT_NEAR (measured, expectedHz, expectedHz * 0.01) << inputHz << " at " << rate;
    }
}

TEST (CantrevoPitch, lrSwitchChangesNothingAudible)
{
    juce::AudioBuffer<float> outputs[2];

    for (int toggle = 0; toggle < 2; ++toggle)
    {
        CantrevoAutoPitchAudioProcessor processor;
        ProcessorRunner runner (processor, 44100.0, 64);
        // With smooth at 0 any change in the ratio would show at once, so an audible effect of the
        // switch could not be smoothed away.
        setParameter (processor, smoothID, 0.0f);
        auto buffer = makeNoise (2, 16384, 4, 0.1f);
        Sine sine { 330.0, 44100.0 };
        sine.fill (buffer, 0);

        // Called with the start sample of each block; in the toggled run L/R flips every 2048
        // samples, which is every 32 blocks of 64.
        runner.process (buffer, [&] (int start) {
            if (toggle == 1 && start % 2048 == 0)
                setParameter (processor, LRID, (start / 2048) % 2 == 0 ? 1.0f : 0.0f);
        });

        outputs[toggle] = buffer;
    }

    // The outputs must match exactly, whether or not L/R was switched.
    expectBuffersEqual (outputs[0], outputs[1]);
}

TEST (CantrevoPitch, emptyBlockChangesNothing)
{
    Engine engine;
    engine.prepare (44100.0);
    Sine sine { 445.0, 44100.0 };
    run (engine, sine, 5000, 100);

    const auto pitch = engine.getDetectedPitch();
    const auto counter = engine.getDetectionCounter();
    const auto write = engine.getWritePosition();
    const auto read = engine.getReadPosition();
    const auto ratio = engine.getCurrentRatio();

    // Two channels and no samples: process must return without moving any of the state read above.
    juce::AudioBuffer<float> empty (2, 0);
    engine.process (empty);

    EXPECT_EQ (engine.getDetectedPitch(), pitch);
    EXPECT_EQ (engine.getDetectionCounter(), counter);
    EXPECT_EQ (engine.getWritePosition(), write);
    EXPECT_EQ (engine.getReadPosition(), read);
    EXPECT_EQ (engine.getCurrentRatio(), ratio);
}

// The bad sample (in the block of samples 64 to 127) may come out, but the
// block after it is finite again: the filters and rings that took it in are cleared.
TEST (CantrevoPitch, recoversFromNonFiniteInput)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        CantrevoAutoPitchAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, 64);
        Sine sine { 445.0, 48000.0 };
        juce::AudioBuffer<float> buffer (2, 8192);
        sine.fill (buffer, 0);
        // The first 8192 samples let the engine settle on the tone before the bad value arrives.
        runner.process (buffer);

        sine.fill (buffer, 0);
        // Sample 100 of the second run, with the sine carried on from the first.
        buffer.setSample (0, 100, bad);
        runner.process (buffer);

        // Checking starts at sample 128, the first block after the one holding the bad sample, on
        // both channels.
        for (int c = 0; c < 2; ++c)
            for (int i = 128; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << bad << " channel " << c << " sample " << i;

        // Detection and correction carry on afterwards.
        sine.fill (buffer, 0);
        // A third run of clean sine, so that detection has time to lock on again.
        runner.process (buffer);
        EXPECT_NEAR (processor.dsp.getDetectedPitch(), 445.0f, 10.0f) << bad;
    }
}

// The same rule on noise, with the bad sample in either channel.
TEST (CantrevoPitch, outputIsFiniteAfterNonFiniteNoise)
{
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<CantrevoAutoPitchAudioProcessor>(); });
}

TEST (CantrevoPitch, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        CantrevoAutoPitchAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        // 40 blocks, enough for detections to run under the allocation guard.
        juce::AudioBuffer<float> buffer (channels, blockSize * 40);
        Sine sine { 445.0, 48000.0 };
        sine.fill (buffer, 0);

        // At block 30, turning A off and changing smooth makes the note flag and ramp length
        // updates happen while allocation is being watched.
        const auto changes = [&] (int block) {
            if (block == 30)
            {
                setParameter (processor, noteAID, 0.0f);
                setParameter (processor, smoothID, 50.0f);
            }
        };

        // -1 means no block allocated memory.
        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;
        EXPECT_NE (processor.dsp.getDetectedPitch(), -1.0f) << "detections ran under the guard";
    }
}

// Parameters change on another thread, and the editor's preset writes the
// note flags on a third, while the audio thread processes: the sanitizer
// builds watch this one for races.
TEST (CantrevoPitch, parametersAndNoteFlagsChangeWhileProcessing)
{
    CantrevoAutoPitchAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    Sine sine { 445.0, 48000.0 };

    std::atomic<bool> stop { false };
    // Cycles through all twelve classes, turning each one on for one pass of twelve writes and off
    // for the next, until stopped.
    std::thread editorThread ([&] {
        for (int i = 0; ! stop.load(); ++i)
            processor.dsp.setNoteFlag (i % 12, (i / 12) % 2 == 0);
    });

    processWhileAutomating (
        processor, buffer, 400, 11,
        [&] (int) {
            // After every block, the last sample of each channel must be finite and no louder than
            // 1.
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)) && std::abs (buffer.getSample (c, 127)) <= 1.0f);
        },
        [&] (int) { sine.fill (buffer, 0); });

    // The editor thread is stopped and joined before the processor goes out of scope, so it never
    // writes to a destroyed engine.
    stop = true;
    editorThread.join();
}
