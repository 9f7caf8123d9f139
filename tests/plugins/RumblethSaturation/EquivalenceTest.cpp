// The processor against a plain per-sample form of the saturation path: its
// own linear smoothers stepped at every use, every gain a power of ten taken
// afresh, every shaper written out. The two must agree to the bit, over
// settled and ramping parameters, any block size, mono and stereo.

#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace tarnwell::test;
using Processor = RumblethVocalSaturationPluginAudioProcessor;

namespace
{
struct Settings
{
    float input = 0.0f, mix = 1.0f, output = 0.0f;
};

// A linear ramp of a fixed number of steps, stepped one value at a time.
class ReferenceSmoother
{
public:
    void reset (double sampleRate, double rampSeconds)
    {
        length = static_cast<int> (std::floor (sampleRate * rampSeconds));
        value = target;
        countdown = 0;
    }

    void setTarget (float v)
    {
        const auto difference = std::abs (v - target);
        const auto larger = std::max (std::abs (v), std::abs (target));

        if (difference <= std::numeric_limits<float>::min() || difference <= std::numeric_limits<float>::epsilon() * larger)
            return;

        target = v;

        if (length < 1)
        {
            value = v;
            countdown = 0;
            return;
        }

        countdown = length;
        step = (v - value) / static_cast<float> (length);
    }

    float next()
    {
        if (countdown <= 0)
            return target;

        if (--countdown > 0)
            value += step;
        else
            value = target;

        return value;
    }

private:
    float value = 0.0f, target = 0.0f, step = 0.0f;
    int length = 0, countdown = 0;
};

float powerOfTen (float decibels)
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

float referenceAsymmetricSaturate (float y)
{
    if (y >= 0.0f)
        return std::tanh (y);

    return static_cast<float> (static_cast<double> (std::tanh (std::sinh (y)))
                               + (static_cast<double> (y) * -0.2) * static_cast<double> (std::sin (y * 3.1415927f)));
}

float referenceRationalTanh (double u)
{
    const double a = std::abs (u);
    const double n = u * u;
    const double d = (0.36483285408241 * n) * n + (((a + 1.0) + n) + (0.66422417311781 * n) * a);
    const auto r = static_cast<float> (1.0 - 1.0 / d);
    return u >= 0.0 ? r : -r;
}

// The saturation path one sample at a time, every smoother stepped where the
// value is used: Input and Mix twice per sample, Output once.
class ReferenceSaturation
{
public:
    // The parameters' values as the processor's listener hands them over.
    void setTargets (const Settings& s)
    {
        input.setTarget (s.input);
        mix.setTarget (s.mix);
        output.setTarget (s.output);
    }

    void prepare (double sampleRate, const Settings& s)
    {
        input.reset (sampleRate, 0.02);
        input.setTarget (0.0f);
        mix.reset (sampleRate, 0.02);
        mix.setTarget (1.0f);
        output.reset (sampleRate, 0.02);
        output.setTarget (0.0f);
        setTargets (s);
    }

    void processBlock (juce::AudioBuffer<float>& buffer, int start, int length)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            for (int n = start; n < start + length; ++n)
            {
                const float x = buffer.getSample (c, n);
                const float i1 = input.next();
                const float d = i1 * 6.0f / 24.0f;
                const float s = referenceAsymmetricSaturate (x * powerOfTen (d));
                const float post = powerOfTen (input.next());
                const double dry = static_cast<double> (x) * (1.0 - static_cast<double> (mix.next()));
                const float m2 = mix.next();
                const double outGain = static_cast<double> (powerOfTen (output.next()));
                const float t = referenceRationalTanh (static_cast<double> (s * post) * 0.5);
                buffer.setSample (c, n, static_cast<float> (((dry + static_cast<double> (t * m2)) * 2.8) * outGain));
            }
        }
    }

private:
    ReferenceSmoother input, mix, output;
};

// A run: settings before the first preparation (as a restored project gives
// them), then changes that land at the first block starting at or after the
// given sample.
// The values the parameter tree holds, which the processor's listener hands
// over as targets.
Settings rawValues (Processor& processor)
{
    const auto raw = [&] (const juce::String& id) { return processor.treeState.getRawParameterValue (id)->load(); };
    return { raw (inputID), raw (mixID), raw (outputID) };
}

void set (Processor& processor, const Settings& s)
{
    setParameter (processor, inputID, s.input);
    setParameter (processor, mixID, s.mix);
    setParameter (processor, outputID, s.output);
}

struct Change
{
    int atSample;
    Settings settings;
};

struct Scenario
{
    const char* name;
    bool restored;
    Settings initial;
    std::vector<Change> changes;
};

void expectSameAsReference (const Scenario& run, int blockSize, int channels)
{
    constexpr double sampleRate = 48000.0;
    constexpr int length = 6000;

    // Loud noise reaches both shapers' far ends; a few extremes on top.
    auto input = makeNoise (channels, length, 17, 3.0f);
    for (int c = 0; c < channels; ++c)
    {
        input.setSample (c, 10, 0.0f);
        input.setSample (c, 11, -0.0f);
        input.setSample (c, 2000, 60.0f);
        input.setSample (c, 2001, -60.0f);
        input.setSample (c, 3000, 1.0e-30f);
        input.setSample (c, 3001, -1.0e-30f);
    }

    Processor processor;
    ReferenceSaturation reference;

    if (run.restored)
    {
        set (processor, run.initial);
        reference.setTargets (rawValues (processor)); // before preparation: a jump
    }

    ProcessorRunner runner (processor, sampleRate, blockSize, channels);
    reference.prepare (sampleRate, rawValues (processor));

    auto actual = input;
    std::vector<std::pair<int, Settings>> changed;
    runner.process (actual, [&] (int start) {
        const auto next = changed.size();
        if (next < run.changes.size() && start >= run.changes[next].atSample)
        {
            set (processor, run.changes[next].settings);
            changed.emplace_back (start, rawValues (processor));
        }
    });

    ASSERT_EQ (changed.size(), run.changes.size());

    auto expected = input;
    std::size_t nextChange = 0;
    for (int start = 0; start < length; start += blockSize)
    {
        if (nextChange < changed.size() && changed[nextChange].first == start)
            reference.setTargets (changed[nextChange++].second);

        reference.processBlock (expected, start, std::min (blockSize, length - start));
    }

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (bitsOf (actual.getSample (c, i)), bitsOf (expected.getSample (c, i)))
                << run.name << ", block " << blockSize << ", " << channels << " channel(s), channel " << c << " sample " << i
                << ": " << actual.getSample (c, i) << " against " << expected.getSample (c, i);
}
} // namespace

TEST (RumblethSaturation, sameSamplesAsThePerSampleFormulas)
{
    const Scenario runs[] = {
        // A fresh instance: Mix fades in from 0, then the defaults hold.
        { "defaults", false, {}, {} },
        // Restored settings, then every parameter moves at once, then one.
        { "restored then moved",
          true,
          { 12.5f, 0.75f, -6.0f },
          { { 1500, { 30.0f, 0.3f, -20.0f } }, { 3500, { 30.0f, 0.3f, -36.0f } } } },
        // Ramps that overlap: a new target while the last one is under way.
        { "overlapping ramps",
          false,
          {},
          { { 100, { 7.0f, 0.0f, -3.0f } }, { 160, { 0.0f, 1.0f, 0.0f } }, { 4000, { 0.01f, 0.99f, -0.01f } } } },
    };

    for (const auto& run : runs)
        for (const auto blockSize : { 1, 64, 333, 512 })
            for (const auto channels : { 1, 2 })
                expectSameAsReference (run, blockSize, channels);
}
