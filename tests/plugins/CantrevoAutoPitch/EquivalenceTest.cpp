// The engine against a plain per-sample form of the pitch corrector: JUCE's
// IIR filters with processSample and snapToZero after every sample, the ring's
// peak level from getMagnitude over the whole ring at every check, the
// detection with separate forward and inverse transforms and a literal peak
// search, the smoother's target set at every sample. The engine must give the
// same samples to the bit, and the same state.

#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace tarnwell::test;
using Engine = CantrevoAutoPitch<float>;

namespace
{
// Reference pitch corrector. W, R, p, the detection counter and the smoother are public so the
// test can compare them with the engine's getters after every block; everything else is private.
class ReferencePitchCorrector
{
public:
    // Ring length in samples. W and R wrap at this value, and the detection gate looks at the
    // whole ring.
    static constexpr int ringSize = 4096;
    // Only every fourth ring position reaches the analysis ring, so it holds 4096 / 4 = 1024
    // filtered samples.
    static constexpr float decimation = 4.0f;
    // A loud check restarts the counter at 0 and a quiet one at 20. Because the counter is
    // incremented after every sample, checks come 40 samples apart after a detection and 20
    // samples apart while the input stays quiet.
    static constexpr int detectionInterval = 40;
    static constexpr int lookAhead = 512;
    static constexpr int writeSpeed = 1;
    static constexpr float levelThreshold = 0.15f;

    ReferencePitchCorrector()
    {
        // Builds each pitch class's list of eight ascending frequencies.
        for (int c = 0; c < 12; ++c)
        {
            // Rotates the classes so that c = 9 gives m = 0. Class 9 then runs 27.5, 55, … up to
            // 27.5 * 2^7 = 3520, and class 0 gets m = 3.
            const auto m = (c - 9 + 12) % 12;

            for (int k = 0; k < 8; ++k)
                noteFrequencyTable[c].add ((float) (27.5 * std::pow (2.0, m / 12.0) * std::pow (2.0, (double) k)));
        }

        // Holds the ratio at 1 until the first block sets a target.
        ratioSmoother.setCurrentAndTargetValue (1.0f);
    }

    void prepare (double rate)
    {
        sampleRate = (float) rate;
        inputRing.setSize (1, ringSize);
        inputRing.clear();
        analysisRing.setSize (1, (int) ((float) ringSize / decimation));
        analysisRing.clear();

        // Each order-6 design yields three second-order sections. Filters 0 to 2 get the high-pass
        // sections and 3 to 5 the low-pass ones, and process runs them in index order.
        const auto highPass = juce::dsp::FilterDesign<float>::designIIRHighpassHighOrderButterworthMethod (50.0f, sampleRate, 6);
        const auto lowPass = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod (2756.0f, sampleRate, 6);

        for (int i = 0; i < 3; ++i)
        {
            filters[i].coefficients = highPass[i];
            filters[3 + i].coefficients = lowPass[i];
        }

        for (auto& filter : filters)
            filter.reset();

        // A ramp length requested before prepare takes effect here with the new rate. The
        // processor test depends on this.
        applyRampReset();
    }

    // Stored as a float and read back by comparing with 0.5.
    void setNoteFlag (int pitchClass, bool enabled) { noteFlags[pitchClass] = enabled ? 1.0f : 0.0f; }

    // Taken over at the start of the next block, as the engine does.
    void requestRampReset (float smoothPercent) { pendingSmooth = std::max (0.0f, smoothPercent); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const auto numSamples = buffer.getNumSamples();

        if (numSamples <= 0 || buffer.getNumChannels() <= 0)
            return;

        // Only channel 0 is corrected. Copying it over the other channels first discards their
        // input, and the copy at the end gives every channel the same output.
        for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);

        if (W >= (float) ringSize)
            W -= (float) ringSize;

        if (R >= (float) ringSize)
            R -= (float) ringSize;

        // A ramp request made between blocks is applied before the block's first sample, so it
        // shapes the whole block.
        applyRampReset();

        // The allowed frequencies are rebuilt from the flags once per block. With every flag off
        // the list is empty and the target falls back to writeSpeed.
        juce::Array<float> allowedFrequencies;

        for (int c = 0; c < 12; ++c)
            if (noteFlags[c] > 0.5f)
                allowedFrequencies.addArray (noteFrequencyTable[c]);

        // In the nearest search, an entry replaces the current choice only when it is strictly
        // closer. In this ascending order, a tie between two notes therefore keeps the lower one.
        if (allowedFrequencies.size() >= 2)
            std::sort (allowedFrequencies.begin(), allowedFrequencies.end());

        auto* samples = buffer.getWritePointer (0);
        auto* ring = inputRing.getWritePointer (0);
        auto* analysis = analysisRing.getWritePointer (0);
        // Latches for the whole block, so recovery happens only after the last sample, and the
        // rest of the block still runs on the bad state.
        auto nonFinite = false;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            auto f = x;

            for (auto& filter : filters)
            {
                f = filter.processSample (f);
                filter.snapToZero();
            }

            nonFinite = nonFinite || ! std::isfinite (x) || ! std::isfinite (f);

            // W only ever holds whole numbers here. For example, W = 4092 writes analysis index
            // 1023, while W = 4093 to 4095 write nothing.
            if ((int) W % (int) decimation == 0)
                analysis[(int) (W / decimation)] = f;

            // The gate reads the peak of the raw input ring, not the filtered signal. The sample
            // at W is still the one written 4096 samples earlier, because x replaces it only after
            // this check.
            if (detectionCounter >= detectionInterval)
            {
                if (inputRing.getMagnitude (0, 0, ringSize) > levelThreshold)
                {
                    detectionCounter = 0;
                    p = detect();
                }
                else
                {
                    // A quiet check keeps the previous pitch, so correction goes on toward the
                    // last detected note.
                    detectionCounter = detectionInterval / 2;
                }
            }

            // p == -1 means no pitch. For example, p = 216 with 220 as the nearest note gives a
            // target of 220 / 216 ≈ 1.0185, so R gains on W and the pitch rises.
            if (p != -1.0f && ! allowedFrequencies.isEmpty())
            {
                auto nearest = allowedFrequencies[0];

                for (auto entry : allowedFrequencies)
                    if (std::abs (entry - p) < std::abs (nearest - p))
                        nearest = entry;

                ratioSmoother.setTargetValue (nearest / p);
            }
            else
            {
                // Without a pitch or allowed notes, the ratio returns to writeSpeed, so the output
                // settles to the input delayed.
                ratioSmoother.setTargetValue ((float) writeSpeed);
            }

            // The sample is stored before the read, so when R equals W it comes back at once.
            ring[(int) W] = x;
            const auto i0 = (int) std::floor (R);
            auto i1 = (int) std::ceil (R);

            // Only i1 can reach ringSize, because R < ringSize keeps the floor below it. For
            // example, R = 4095.25 gives i0 = 4095, i1 = 0 and a weight of 0.25.
            if (i1 >= ringSize)
                i1 -= ringSize;

            samples[i] = ring[i0] + (ring[i1] - ring[i0]) * (R - std::floor (R));

            // The smoother is stepped twice per sample, so a ramp of n steps ends after about n /
            // 2 samples. r1 only feeds the look-ahead test, and the second value moves R.
            const auto r1 = ratioSmoother.getNextValue();

            // With a pitch known, R jumps by one period when the projected positions cross. If R
            // is behind W but would pass it within lookAhead, R steps back a period; if R is ahead
            // and W would catch up, R steps forward. These comparisons ignore the ring's wrap.
            if (p != -1.0f)
            {
                const auto Ra = R + (float) lookAhead * r1;
                const auto Wa = W + (float) (lookAhead * writeSpeed);
                // The period in full-rate samples. For example, 48000 / 200 gives 240.
                const auto P = sampleRate / p;

                if (W >= R && Ra >= Wa)
                {
                    R = R - P;

                    if (R < 0.0f)
                        R += (float) ringSize;
                }
                else if (R >= W && Wa >= Ra)
                {
                    R = R + P;

                    if (R >= (float) ringSize)
                        R -= (float) ringSize;
                }
            }

            W = W + (float) writeSpeed;
            R = R + ratioSmoother.getNextValue();

            if (W >= (float) ringSize)
                W -= (float) ringSize;

            if (R >= (float) ringSize)
                R -= (float) ringSize;

            // Counted on every sample, including the one that ran a check.
            ++detectionCounter;
        }

        // The engine's recovery from an infinity or a NaN.
        if (nonFinite)
        {
            // Recovery clears both rings and the filter states, but W, R, the smoother and any
            // finite p are kept. The next block therefore starts from silence at the same
            // positions.
            inputRing.clear();
            analysisRing.clear();

            for (auto& filter : filters)
                filter.reset();

            if (! std::isfinite (p))
                p = -1.0f;
        }

        for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
    }

    // W stays a whole number because writeSpeed is 1. R is fractional; after every sample both lie
    // in [0, ringSize).
    float W = 0.0f, R = 0.0f, p = -1.0f;
    int detectionCounter = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ratioSmoother;

private:
    float sampleRate = 44100.0f;
    float noteFlags[12] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    // A negative value means no request is pending. A request is clamped to at least 0, so 0 is a
    // real request for an immediate jump.
    float pendingSmooth = -1.0f;
    juce::AudioBuffer<float> inputRing, analysisRing;
    juce::dsp::IIR::Filter<float> filters[6];
    juce::Array<float> noteFrequencyTable[12];
    RealFFT transform;

    void applyRampReset()
    {
        if (pendingSmooth < 0.0f)
            return;

        // The ramp length is smoothPercent of 0.2 s, floored to whole steps. For example, 20 at
        // 48000 gives close to 0.04 * 48000 = 1920 steps, and 0 gives no ramp, so each new target
        // is reached at once.
        ratioSmoother.reset ((int) std::floor ((double) (pendingSmooth / 100.0f * 0.2f) * (double) sampleRate));
        pendingSmooth = -1.0f;
    }

    float detect()
    {
        const auto bufferSize = (size_t) analysisRing.getNumSamples();
        // Zero-padding to 2048 samples keeps lags below 1024 free of wrap-around in the circular
        // correlation.
        const auto N = 2 * bufferSize;
        // Truncated to whole hertz: 44100 gives 11025 and 48000 gives 12000.
        const auto detectorSampleRate = std::trunc (sampleRate / decimation);

        std::vector<float> frame (analysisRing.getReadPointer (0), analysisRing.getReadPointer (0) + bufferSize);
        frame.resize (N, 0.0f);
        std::vector<float> spectrumReal (N / 2 + 1), spectrumImag (N / 2 + 1), correlation (N);

        transform.init (N);
        transform.fft (frame.data(), spectrumReal.data(), spectrumImag.data());

        // The squared magnitude with a zero imaginary part makes the inverse transform return the
        // autocorrelation of the frame.
        for (size_t k = 0; k < N / 2 + 1; ++k)
        {
            const auto re = spectrumReal[k], im = spectrumImag[k];
            spectrumReal[k] = re * re + im * im;
            spectrumImag[k] = 0.0f;
        }

        transform.ifft (correlation.data(), spectrumReal.data(), spectrumImag.data());
        const auto copy = correlation;
        const auto* r = copy.data();
        const auto n = (int) N;

        std::vector<int> positions;
        int pos = 0;

        // Steps past the positive lobe around lag 0, but no further than a third of the length,
        // then past the following non-positive stretch. The search therefore starts in the next
        // positive region.
        while (pos < (n - 1) / 3 && r[pos] > 0.0f)
            ++pos;

        while (pos < n - 1 && r[pos] <= 0.0f)
            ++pos;

        // Keeps r[pos - 1] in range when r[0] is not positive.
        if (pos == 0)
            pos = 1;

        int cur = -1;

        while (pos < n - 1)
        {
            // Each positive region keeps its highest local maximum. That is a point strictly above
            // its left neighbour, not below its right, and strictly above the region's best so
            // far. When the correlation drops to zero or below, the best is stored and the dip is
            // skipped.
            if (r[pos] > r[pos - 1] && r[pos] >= r[pos + 1] && (cur == -1 || r[pos] > r[cur]))
                cur = pos;

            ++pos;

            if (pos < n - 1 && r[pos] <= 0.0f)
            {
                if (cur != -1)
                {
                    positions.push_back (cur);
                    cur = -1;
                }

                while (pos < n - 1 && r[pos] <= 0.0f)
                    ++pos;
            }
        }

        // Stores the last region's peak when no dip follows it.
        if (cur != -1)
            positions.push_back (cur);

        auto highest = std::numeric_limits<float>::lowest();
        std::vector<std::pair<float, float>> estimates;

        for (auto t : positions)
        {
            // Peaks at or below 0.5 get no estimate, but they still count toward highest by their
            // raw value.
            highest = std::max (highest, r[t]);

            if (r[t] > 0.5f)
            {
                // A parabola through the three points refines the peak. For example, a = 0.6, b =
                // 1 and c = 0.8 give d = -0.6, x = t + 0.167 and y ≈ 1.0083.
                const auto a = r[t - 1], b = r[t], c = r[t + 1];
                const auto d = a + c - 2.0f * b;
                auto x = (float) t, y = b;

                if (d != 0.0f)
                {
                    x = (float) t + (a - c) / (2.0f * d);
                    y = b - (a - c) * (a - c) / (8.0f * d);
                }

                estimates.emplace_back (x, y);
                highest = std::max (highest, y);
            }
        }

        if (estimates.empty())
            return -1.0f;

        // The first estimate in lag order within 93% of the highest is taken, so a shorter lag
        // wins over a slightly higher peak at a longer lag.
        const auto cutoff = (float) ((double) highest * 0.93);
        auto period = 0.0f;

        for (const auto& [x, y] : estimates)
        {
            if (y >= cutoff)
            {
                period = x;
                break;
            }
        }

        // For example, at 48000 a period of 54.5 gives 12000 / 54.5 ≈ 220 Hz.
        auto pitch = detectorSampleRate / period;

        // Written as a negated comparison, this also turns a NaN pitch into -1.
        if (! (pitch > 80.0f))
            pitch = -1.0f;

        if (pitch < 50.0f || pitch > 2756.0f)
            pitch = -1.0f;

        return pitch;
    }
};

// A voice-like input: a tone whose pitch wanders between notes with vibrato,
// whose level swells and falls below the detection threshold, with stretches
// of silence (the filters' states decay through the snapping range), a
// little noise, and different content on every channel.
juce::AudioBuffer<float> makeVoice (int channels, int samples, double rate, unsigned seed)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int c = 0; c < channels; ++c)
    {
        double phase = 0.0;

        for (int i = 0; i < samples; ++i)
        {
            const auto t = (double) i / rate;
            // Channel 0 is centred on 180 Hz and channel 1 on 260 Hz. Each sweeps ±0.6 octave
            // slowly, with a small fast wobble on top.
            const auto hz = (c == 0 ? 180.0 : 260.0) * std::pow (2.0, 0.6 * std::sin (0.9 * t) + 0.02 * std::sin (31.0 * t));
            phase += 2.0 * juce::MathConstants<double>::pi * hz / rate;
            const auto swell = std::sin (1.7 * t + seed);
            // The first 0.1 s of every 0.75 s is silent apart from the noise. The squared swell
            // keeps the level within [0, 0.55], and its zeros take the signal under the detection
            // threshold.
            const auto level = std::fmod (t, 0.75) < 0.1 ? 0.0 : 0.55 * swell * swell;
            buffer.setSample (c, i, (float) (level * std::sin (phase)) + 0.01f * noise (random));
        }
    }

    return buffer;
}

// Runs the engine and the reference side by side over the same blocks and
// expects the same samples, with `change` called ahead of every block.
void expectSameAsReference (juce::AudioBuffer<float> input,
                            double rate,
                            int blockSize,
                            const std::function<void (int, Engine&, ReferencePitchCorrector&)>& change = {})
{
    Engine engine;
    ReferencePitchCorrector reference;
    engine.prepare (rate);
    reference.prepare (rate);

    // Separate copies, since both correctors write their output in place.
    auto expected = input;
    auto actual = input;
    const auto channels = input.getNumChannels();
    int detections = 0;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, input.getNumSamples() - start);

        if (change)
            change (start, engine, reference);

        // These views point into the full buffers, so each block's output lands at its start
        // offset.
        juce::AudioBuffer<float> expectedBlock (expected.getArrayOfWritePointers(), channels, start, length);
        juce::AudioBuffer<float> actualBlock (actual.getArrayOfWritePointers(), channels, start, length);

        // As processBlock runs them.
        juce::ScopedNoDenormals noDenormals;
        reference.process (expectedBlock);
        engine.process (actualBlock);

        // The full state is compared after every block, so a divergence is reported at the first
        // block where it shows.
        ASSERT_EQ (engine.getDetectedPitch(), reference.p) << "block at " << start;
        ASSERT_EQ (engine.getDetectionCounter(), reference.detectionCounter) << "block at " << start;
        ASSERT_EQ (engine.getWritePosition(), reference.W) << "block at " << start;
        ASSERT_EQ (engine.getReadPosition(), reference.R) << "block at " << start;
        ASSERT_EQ (engine.getCurrentRatio(), reference.ratioSmoother.getCurrentValue()) << "block at " << start;
        // Counts the blocks that end with a valid pitch.
        detections += reference.p > 0.0f ? 1 : 0;
    }

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (bitsOf (actual.getSample (c, i)), bitsOf (expected.getSample (c, i)))
                << "block size " << blockSize << " channel " << c << " sample " << i << ": "
                << actual.getSample (c, i) << " for " << expected.getSample (c, i);

    EXPECT_GT (detections, 0) << "the run had pitches to correct";
}
} // namespace

// Settled and ramping ratios, jumps both ways, quiet checks and silence, at
// every block size, mono and stereo, at two rates.
TEST (CantrevoPitchEquivalence, voiceMatchesThePerSampleForm)
{
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 64, 333, 512 })
                expectSameAsReference (makeVoice (channels, (int) (2.5 * rate), rate, (unsigned) blockSize), rate, blockSize);
}

// Parameter changes mid-run: ramp lengths from 0 to 100 (each change ends the
// glide in progress), a single enabled note, every note off, all back on.
TEST (CantrevoPitchEquivalence, parameterChangesMatchThePerSampleForm)
{
    int lastStep = -1;

    const auto change = [&lastStep] (int start, Engine& engine, ReferencePitchCorrector& reference) {
        // The step changes every 6000 samples. When the block size does not divide 6000, the
        // change comes at the first block starting past each boundary.
        const auto step = start / 6000;

        // The lambda is shared by all eight runs, so the step memory is reset when a run begins.
        if (start == 0)
            lastStep = -1;

        if (step == lastStep)
            return;

        lastStep = step;

        const float smooth[] = { 20.0f, 0.0f, 100.0f, 7.5f, 50.0f, 0.0f, 20.0f, 100.0f };
        engine.requestRampReset (smooth[step % 8]);
        reference.requestRampReset (smooth[step % 8]);

        for (int c = 0; c < Engine::numPitchClasses; ++c)
        {
            // step % 4 selects the notes: 0 turns all on, 1 only class 9, 2 none, and 3 the even
            // classes.
            const auto enabled = step % 4 == 0 || (step % 4 == 1 && c == 9) || (step % 4 == 3 && c % 2 == 0);
            engine.setNoteFlag (c, enabled);
            reference.setNoteFlag (c, enabled);
        }
    };

    for (const auto channels : { 1, 2 })
        for (const auto blockSize : { 1, 64, 333, 512 })
            expectSameAsReference (makeVoice (channels, 100000, 48000.0, 40u + (unsigned) blockSize), 48000.0, blockSize, change);
}

// Loud noise (peaks found in noise, pitches outside the range), a tiny tone
// deep in the snapping range of the filters, and a NaN and an infinity in
// the input: the recovery clears the same state in both.
TEST (CantrevoPitchEquivalence, noiseTinySignalsAndNonFiniteInput)
{
    for (const auto blockSize : { 1, 64, 333, 512 })
    {
        auto input = makeVoice (2, 60000, 44100.0, 7u);
        const auto noise = makeNoise (2, 20000, 5, 0.8f);

        for (int c = 0; c < 2; ++c)
        {
            // Samples 10000 to 29999 are replaced with noise, and a tiny tone follows from 30000
            // to 35999.
            input.copyFrom (c, 10000, noise, c, 0, 20000);

            for (int i = 30000; i < 36000; ++i)
                input.setSample (c, i, 3.0e-8f * (float) std::sin (0.05 * i));
        }

        // The NaN and the infinity go into channel 0 only, which is the one the correctors
        // process.
        input.setSample (0, 41000, std::numeric_limits<float>::quiet_NaN());
        input.setSample (0, 52000, std::numeric_limits<float>::infinity());
        expectSameAsReference (input, 44100.0, blockSize);
    }
}

// A quiet tone with a single loud sample every 4103 samples: detections run
// exactly while one of them is inside the ring, and the checks meet its
// leaving at every phase of their 20-sample rhythm.
TEST (CantrevoPitchEquivalence, loudSamplesLeavingTheRing)
{
    // Each loud sample stays in the ring for 4096 samples, and the next one arrives 7 samples
    // after it has been overwritten.
    juce::AudioBuffer<float> input (1, 30 * 4103);

    for (int i = 0; i < input.getNumSamples(); ++i)
        input.setSample (0, i, (i % 4103 == 100 ? 0.3f : 0.1f) * (float) std::sin (0.06 * i));

    for (const auto blockSize : { 1, 333 })
        expectSameAsReference (input, 48000.0, blockSize);
}

// The processor at its defaults on the benchmark's kind of signal: a steady
// 220 Hz tone with quiet noise, both channels different.
TEST (CantrevoPitchEquivalence, processorAtDefaultsMatchesThePerSampleForm)
{
    for (const auto blockSize : { 64, 512 })
    {
        CantrevoAutoPitchAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize);
        ReferencePitchCorrector reference;
        // Requested before prepare, so prepare applies it at 48000.
        reference.requestRampReset (20.0f);
        reference.prepare (48000.0);

        auto input = makeNoise (2, 48000, 12, 0.05f);

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                // The channels differ only in phase and noise. The correctors use channel 0 alone.
                const auto phase = 2.0 * juce::MathConstants<double>::pi * 220.0 * i / 48000.0 + 0.5 * c;
                input.setSample (c, i, input.getSample (c, i) + 0.5f * (float) std::sin (phase));
            }
        }

        auto expected = input;
        runner.process (input);

        // Runs the reference with the same block boundaries that the runner used.
        for (int start = 0; start < expected.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, expected.getNumSamples() - start);
            juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, start, length);
            juce::ScopedNoDenormals noDenormals;
            reference.process (block);
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (bitsOf (input.getSample (c, i)), bitsOf (expected.getSample (c, i)))
                    << "block size " << blockSize << " channel " << c << " sample " << i;

        EXPECT_EQ (processor.dsp.getDetectedPitch(), reference.p);
        // Checks that the steady tone was actually detected, not just that both sides agree.
        EXPECT_NEAR (reference.p, 220.0f, 3.0f);
    }
}
