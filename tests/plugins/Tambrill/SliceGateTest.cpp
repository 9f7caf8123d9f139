#include "CrossFader.h"
#include "Parameters.h"
#include "PluginProcessor.h"
#include "shell/CubicSoftClip.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

using namespace tarnwell::test;
using tarnwell::cubicSoftClip;

namespace
{
constexpr float trim = TambrillAudioProcessor::outputTrim;
constexpr float input = 0.5f;
constexpr float staged = 0.6875f; // cubicSoftClip (0.5)

// The output for a wet gain g at mix 100 and 0 dB trims, input 0.5.
float gated (float wetGain)
{
    return cubicSoftClip (staged * wetGain * trim);
}

const float open = gated (1.0f);

// A processor prepared the way a host does, the transport playing.
struct Slicer
{
    explicit Slicer (double rate = 44100.0, int block = 512, int channels = 2) : runner (processor, rate, block, channels)
    {
        runner.playHead.playing = true;
    }

    juce::AudioBuffer<float> play (int numSamples) { return runner.processConstant (input, numSamples); }

    TambrillAudioProcessor processor;
    ProcessorRunner runner;
};
} // namespace

TEST (TambrillCrossFader, fadeLengthFollowsTheRate)
{
    const std::pair<float, int> rates[] = { { 44100.0f, 441 }, { 48000.0f, 480 },   { 88200.0f, 882 },
                                            { 96000.0f, 960 }, { 192000.0f, 1920 }, { 22050.0f, 220 } };

    for (const auto& [rate, length] : rates)
    {
        CrossFader fadeIn { rate }, fadeOut { rate };

        for (int call = 1; call <= length; ++call)
        {
            const auto g = static_cast<float> (call - 1) / static_cast<float> (length);
            ASSERT_EQ (fadeIn.process (0.0f, 2.0f), 2.0f * g) << rate << " call " << call;
            ASSERT_EQ (fadeOut.process (2.0f, 0.0f), 2.0f * (1.0f - g)) << rate << " call " << call;
        }

        EXPECT_FALSE (fadeIn.fadeFinished);
        EXPECT_EQ (fadeIn.process (0.0f, 2.0f), 2.0f) << rate;
        EXPECT_EQ (fadeOut.process (2.0f, 0.0f), 0.0f) << rate;
        EXPECT_TRUE (fadeIn.fadeFinished);
        EXPECT_EQ (fadeIn.fadePosition, length);

        fadeIn.reset();
        EXPECT_EQ (fadeIn.process (0.0f, 2.0f), 0.0f);
        EXPECT_EQ (fadeIn.sampleRate, rate);
        EXPECT_EQ (fadeIn.fadeSeconds, 0.01f);
    }

    // No rate: no fade at all.
    CrossFader none { 0.0f };
    EXPECT_EQ (none.process (0.0f, 3.0f), 3.0f);
}

TEST (TambrillSliceGate, stoppedTransportIsAnOpenGate)
{
    EXPECT_NEAR (gated (1.0f), 0.6724f, 1.0e-4f);

    for (const auto mix : { 100.0f, 0.0f, 37.0f })
    {
        Slicer slicer;
        slicer.runner.playHead.playing = false;
        setParameter (slicer.processor, mixID, mix);
        const auto out = slicer.play (30000);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 30000; i += 97)
                ASSERT_EQ (out.getSample (ch, i), open) << "mix " << mix << " at " << i;
    }

    // Without a play head: 120 bpm and stopped.
    Slicer slicer;
    slicer.processor.setPlayHead (nullptr);
    EXPECT_EQ (slicer.play (20000).getSample (1, 12000), open);
}

// 44.1 kHz, 120 bpm, 1/8: 11,025 samples a division, open for 5,512, fades of
// 441 samples at each edge.
TEST (TambrillSliceGate, workedExampleAt120Bpm)
{
    Slicer slicer (44100.0, 500);
    const auto out = slicer.play (3 * 11025);

    for (int division = 0; division < 3; ++division)
    {
        for (int k = 0; k < 11025; ++k)
        {
            float gain = 0.0f;

            if (k < 441)
                gain = static_cast<float> (k) / 441.0f;
            else if (k < 5512)
                gain = 1.0f;
            else if (k < 5953)
                gain = 1.0f - static_cast<float> (k - 5512) / 441.0f;

            const auto i = division * 11025 + k;
            ASSERT_EQ (out.getSample (0, i), gated (gain)) << "division " << division << " sample " << k;
            ASSERT_EQ (out.getSample (1, i), out.getSample (0, i)) << i;
        }
    }

    EXPECT_EQ (out.getSample (0, 11025), 0.0f);
    EXPECT_EQ (out.getSample (0, 441), open);
    EXPECT_EQ (out.getSample (0, 5512), open);
    EXPECT_NEAR (out.getSample (0, 5952), gated (1.0f / 441.0f), 1.0e-7f);
    EXPECT_EQ (out.getSample (0, 5953), 0.0f);
}

TEST (TambrillSliceGate, mixBlendsTheClosedHalf)
{
    // Mix 0 while playing is the stopped output, sample for sample.
    Slicer playing, stopped;
    stopped.runner.playHead.playing = false;
    setParameter (playing.processor, mixID, 0.0f);
    setParameter (stopped.processor, mixID, 0.0f);
    auto a = makeNoise (2, 30000);
    auto b = a;
    playing.runner.process (a);
    stopped.runner.process (b);
    expectBuffersEqual (a, b);

    Slicer half;
    setParameter (half.processor, mixID, 50.0f);
    const auto out = half.play (11025);
    EXPECT_EQ (out.getSample (0, 8000), cubicSoftClip (0.5f * staged * trim));
    EXPECT_EQ (out.getSample (1, 2000), open);
}

TEST (TambrillSliceGate, trimsAndClamp)
{
    Slicer slicer;
    slicer.runner.playHead.playing = false;
    setParameter (slicer.processor, outputID, 24.0f);
    auto full = slicer.runner.processConstant (1.0f, 64);
    EXPECT_EQ (full.getSample (0, 10), 1.0f);

    auto negative = slicer.runner.processConstant (-1.0f, 64);
    EXPECT_EQ (negative.getSample (1, 10), -1.0f);

    setParameter (slicer.processor, outputID, 0.0f);
    setParameter (slicer.processor, inputID, -6.0f);
    const auto quiet = slicer.play (64);
    const auto inGain = std::pow (10.0f, -6.0f * 0.05f);
    EXPECT_EQ (quiet.getSample (0, 5), cubicSoftClip (cubicSoftClip (inGain * input) * trim));
}

// "1/64 T" at 130 bpm: 848 samples, half 424, shorter than the 441-sample
// fade.
TEST (TambrillSliceGate, halfShorterThanTheFade)
{
    Slicer slicer (44100.0, 128);
    setParameter (slicer.processor, timeID, 0.0f);
    slicer.processor.prepareToPlay (44100.0, 128);
    slicer.runner.playHead.bpm = 130.0;

    const auto out = slicer.play (848 + 848 + 10);
    EXPECT_EQ (slicer.processor.currentBpm, 130.0f);
    EXPECT_EQ (slicer.processor.samplesPerSlice, 848);

    constexpr int second = 848;
    EXPECT_EQ (out.getSample (0, second), 0.0f);
    EXPECT_EQ (out.getSample (0, second + 423), gated (423.0f / 441.0f));
    EXPECT_EQ (out.getSample (0, second + 424), open);
    EXPECT_EQ (out.getSample (0, second + 425), gated (1.0f - 1.0f / 441.0f));
    // The fade-out is cut short: the next division starts silent.
    EXPECT_EQ (out.getSample (0, second + 847), gated (1.0f - 423.0f / 441.0f));
    EXPECT_EQ (out.getSample (0, second + 848), 0.0f);
    EXPECT_EQ (out.getSample (0, second + 849), gated (1.0f / 441.0f));
}

// 48 kHz, 100 bpm, "1/8": 14,400 samples a division, open for 7,200, fades of
// 480 samples. The division that starts with playback has that length too,
// whatever tempo the slicer heard before.
TEST (TambrillSliceGate, firstDivisionTakesTheHostTempo)
{
    const auto playAt130 = [] (Slicer& slicer) {
        slicer.runner.playHead.bpm = 130.0;
        slicer.play (20000);
    };

    const std::pair<const char*, std::function<void (Slicer&)>> leadIns[] = {
        { "playing from the first block", [] (Slicer&) {} },
        { "stopped for three blocks",
          [] (Slicer& slicer) {
              slicer.runner.playHead.playing = false;
              slicer.play (3 * 512);
          } },
        { "restarted after a playback and a stop at 130 bpm",
          [&] (Slicer& slicer) {
              playAt130 (slicer);
              slicer.runner.playHead.playing = false;
              slicer.play (512);
          } },
        { "prepared again after a playback at 130 bpm",
          [&] (Slicer& slicer) {
              playAt130 (slicer);
              slicer.processor.prepareToPlay (48000.0, 512);
          } },
    };

    for (const auto& [name, leadIn] : leadIns)
    {
        SCOPED_TRACE (name);
        Slicer slicer (48000.0);
        slicer.runner.playHead.bpm = 100.0;
        leadIn (slicer);
        // The host's tempo comes with the first playing block.
        slicer.runner.playHead.bpm = 100.0;
        slicer.runner.playHead.playing = true;

        // Indices from the first playing sample.
        const auto out = slicer.play (30000);
        EXPECT_EQ (slicer.processor.currentBpm, 100.0f);
        EXPECT_EQ (slicer.processor.samplesPerSlice, 14400);

        const std::pair<int, float> figures[] = {
            { 0, 0.0f },     { 1, gated (1.0f / 480.0f) }, { 3000, open },  { 6500, open },
            { 7679, gated (1.0f - 479.0f / 480.0f) },       { 13000, 0.0f }, { 14400, 0.0f },
            { 20000, open }, { 27000, 0.0f },
        };

        for (const auto& [i, level] : figures)
        {
            EXPECT_EQ (out.getSample (0, i), level) << "sample " << i;
            EXPECT_EQ (out.getSample (1, i), level) << "sample " << i;
        }
    }
}

// A host's pre-roll before the timeline's zero counts as standing still.
TEST (TambrillSliceGate, preRollBeforeZeroStandsStill)
{
    expectPreRollSoundsAsStandingStill ([] { return std::make_unique<TambrillAudioProcessor>(); });
}

// 512-sample blocks from timeline sample -768 at 48 kHz and 100 bpm: the block
// that spans zero is split there, exactly where the host gives its sample
// position, and within a tick where it gives only quarter notes rounded to
// 1920 ticks each (the block at -256 samples reads -17 ticks: 255 samples).
TEST (TambrillSliceGate, divisionStartsAtTimelineZero)
{
    struct Case
    {
        const char* name;
        bool samples;
        int ticksPerQuarterNote;
        int zero; // the output index where the first division starts
    };

    for (const auto& report : { Case { "samples", true, 0, 768 }, Case { "quarter notes in ticks", false, 1920, 767 } })
    {
        SCOPED_TRACE (report.name);
        Slicer slicer (48000.0, 512);
        slicer.runner.playHead.bpm = 100.0;
        slicer.runner.playHead.timeInSamples = -768;
        slicer.runner.playHead.givesTimeInSamples = report.samples;
        slicer.runner.playHead.givesQuarterNotes = ! report.samples;
        slicer.runner.playHead.ticksPerQuarterNote = report.ticksPerQuarterNote;

        const auto out = slicer.play (20000);
        const std::pair<int, float> figures[] = {
            { 0, open },      { report.zero - 1, open }, { report.zero, 0.0f }, { report.zero + 1, gated (1.0f / 480.0f) },
            { 3000, open },   { 6500, open },             { 10000, 0.0f },      { 14000, 0.0f },
        };

        for (const auto& [at, level] : figures)
        {
            // Timeline samples from 3000 on; the first four are output indices.
            const auto i = at >= 3000 ? report.zero + at : at;
            EXPECT_EQ (out.getSample (0, i), level) << "sample " << i;
            EXPECT_EQ (out.getSample (1, i), level) << "sample " << i;
        }
    }
}

// A new tempo or division acts from the next boundary on.
TEST (TambrillSliceGate, changesWaitForTheNextDivision)
{
    for (const auto changeTempo : { true, false })
    {
        SCOPED_TRACE (changeTempo ? "tempo 120 to 90" : "1/8 to 1/4");
        Slicer slicer (44100.0, 250);
        slicer.play (5000);

        if (changeTempo)
            slicer.runner.playHead.bpm = 90.0;
        else
            setParameter (slicer.processor, timeID, 13.0f);

        const auto out = slicer.play (6025 + 14700 + 100);
        EXPECT_EQ (slicer.processor.samplesPerSlice, changeTempo ? 14700 : 22050);
        EXPECT_EQ (slicer.processor.currentBpm, changeTempo ? 90.0f : 120.0f);

        // The first division keeps 11,025 samples: closed at its end, then silent
        // at the start of the next one.
        EXPECT_EQ (out.getSample (0, 6024), 0.0f);
        EXPECT_EQ (out.getSample (0, 6025), 0.0f);
        EXPECT_EQ (out.getSample (0, 6025 + 441), open);

        // The second is 14,700 (90 bpm) or 22,050 (1/4) long, open for half.
        const auto half = changeTempo ? 7350 : 11025;
        EXPECT_EQ (out.getSample (0, 6025 + half - 1), open);
        EXPECT_EQ (out.getSample (0, 6025 + half), open);
        EXPECT_EQ (out.getSample (0, 6025 + half + 441), 0.0f);
    }
}

TEST (TambrillSliceGate, tempoLatchIgnoresHundredthsOfABeat)
{
    Slicer slicer;
    slicer.runner.playHead.bpm = 120.004;
    slicer.play (100);
    EXPECT_EQ (slicer.processor.currentBpm, 120.0f);
    // 120.004 bpm would give 11,024.
    EXPECT_EQ (slicer.processor.samplesPerSlice, 11025);

    slicer.runner.playHead.bpm = 120.01;
    slicer.play (100);
    EXPECT_EQ (slicer.processor.currentBpm, 120.01f);
    EXPECT_EQ (slicer.processor.samplesPerSlice, 11025);
}

// A restart begins a new division with a fresh fade-in, wherever the stop was.
TEST (TambrillSliceGate, stopAndRestart)
{
    Slicer slicer (44100.0, 256);
    slicer.play (8000); // stops in the closed half
    EXPECT_EQ (slicer.processor.sliceCounter, 8000);

    slicer.runner.playHead.playing = false;
    const auto stopped = slicer.play (512);
    EXPECT_EQ (stopped.getSample (0, 0), open);
    EXPECT_EQ (slicer.processor.sliceCounter, 0);
    EXPECT_FALSE (slicer.processor.fadeOutEven.fadeFinished);
    EXPECT_EQ (slicer.processor.fadeOutEven.fadePosition, 0);

    slicer.runner.playHead.playing = true;
    const auto restarted = slicer.play (11025 + 1);
    EXPECT_EQ (restarted.getSample (0, 0), 0.0f);
    EXPECT_EQ (restarted.getSample (0, 1), gated (1.0f / 441.0f));
    EXPECT_EQ (restarted.getSample (0, 5511), open);
    EXPECT_EQ (restarted.getSample (0, 11024), 0.0f);
    EXPECT_EQ (restarted.getSample (0, 11025), 0.0f);
}

// An empty block while stopped still recomputes the length and starts over.
TEST (TambrillSliceGate, emptyStoppedBlockResets)
{
    Slicer slicer;
    slicer.play (3000);
    setParameter (slicer.processor, timeID, 13.0f);
    EXPECT_EQ (slicer.processor.fadeInEven.fadePosition, 441);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    slicer.processor.processBlock (empty, midi);
    EXPECT_EQ (slicer.processor.sliceCounter, 3000);

    slicer.runner.playHead.playing = false;
    slicer.processor.processBlock (empty, midi);
    EXPECT_EQ (slicer.processor.sliceCounter, 0);
    EXPECT_EQ (slicer.processor.samplesPerSlice, 22050);
    EXPECT_EQ (slicer.processor.fadeInEven.fadePosition, 0);
    EXPECT_FALSE (slicer.processor.fadeInEven.fadeFinished);
}

// A mono block steps only the even fades; with four channels, channels 0 and
// 2 share the even ones, so each fade takes two steps a sample.
TEST (TambrillSliceGate, fadesAreSharedByChannelParity)
{
    Slicer mono (44100.0, 64, 1);
    mono.play (100);
    EXPECT_EQ (mono.processor.fadeInEven.fadePosition, 100);
    EXPECT_EQ (mono.processor.fadeInOdd.fadePosition, 0);

    Slicer stereo;
    stereo.play (100);
    EXPECT_EQ (stereo.processor.fadeInEven.fadePosition, 100);
    EXPECT_EQ (stereo.processor.fadeInOdd.fadePosition, 100);

    Slicer four;
    juce::AudioBuffer<float> buffer (4, 300);
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), input, 300);
    four.runner.process (buffer);

    for (int i = 0; i < 221; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), gated (static_cast<float> (2 * i) / 441.0f)) << i;
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
    }

    EXPECT_EQ (buffer.getSample (0, 221), open);
    EXPECT_TRUE (four.processor.fadeInEven.fadeFinished);
}

// No rate: every sample starts a division and lies in its closed half. No
// tempo: the gate opens once and stays open.
TEST (TambrillSliceGate, degenerateRateAndTempo)
{
    Slicer slicer;
    slicer.runner.playHead.bpm = 0.0;
    slicer.play (64);
    const auto out = slicer.play (30000);
    EXPECT_EQ (slicer.processor.samplesPerSlice, std::numeric_limits<int>::max());
    EXPECT_EQ (out.getSample (0, 29999), open);

    TambrillAudioProcessor silent;
    ProcessorRunner runner (silent, 0.0, 64);
    runner.playHead.playing = true;
    const auto closed = runner.processConstant (input, 64);
    EXPECT_EQ (closed.getSample (0, 40), 0.0f);
    EXPECT_EQ (silent.samplesPerSlice, 0);
}

// Tempos a host should never send leave the output finite and the gate running.
TEST (TambrillSliceGate, unusableTemposKeepTheOutputFinite)
{
    const double tempos[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), -120.0, 1.0e12, 1.0e-12 };

    for (const auto bpm : tempos)
    {
        Slicer slicer (44100.0, 128);
        slicer.runner.playHead.bpm = bpm;
        auto buffer = makeNoise (2, 30000);
        slicer.runner.process (buffer);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << bpm << " bpm at " << i;
    }
}

// A bad sample while playing comes out at most as itself; the rest is as if
// it had never been there.
TEST (TambrillSliceGate, nonFiniteSampleWhilePlayingLeavesNoTrace)
{
    const auto run = [] (float bad) {
        Slicer slicer (48000.0, 256);
        auto buffer = makeNoise (2, 20000);
        buffer.setSample (1, 700, bad);
        slicer.runner.process (buffer);
        return buffer;
    };

    const auto clean = run (0.0f);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        const auto spoilt = run (bad);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 20000; ++i)
                if (ch != 1 || i != 700)
                    ASSERT_EQ (spoilt.getSample (ch, i), clean.getSample (ch, i)) << bad << " at " << ch << ":" << i;
    }
}
