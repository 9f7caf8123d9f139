#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace tarnwell::test;
using Processor = GrainwickVocalBitCrusherPluginAudioProcessor;

namespace
{
// The signal path in its plainest form: every sample reads the three
// parameters, hands them to plain juce::SmoothedValue objects as targets
// (a no-op while they are unchanged), steps the smoothers and computes
// every power afresh. The processor, which skips the stepping and the
// powers while nothing ramps, must match it bit for bit.
class PlainCrusher
{
public:
    explicit PlainCrusher (Processor& processor)
        : bitDepthValue (*processor.treeState.getRawParameterValue (bitDepthCrushID)),
          volumeValue (*processor.treeState.getRawParameterValue (volumeID)),
          mixValue (*processor.treeState.getRawParameterValue (mixID))
    {
        readParameters();
    }

    void prepare (double rate)
    {
        bitDepth.reset (rate, 0.02);
        bitDepth.setTargetValue (0.0f);
        volume.reset (rate, 0.02);
        volume.setTargetValue (0.0f);
        mix.reset (rate, 0.02);
        mix.setTargetValue (100.0f);
        readParameters();
    }

    // Under the processor's own denormal mode, so that tiny inputs are
    // treated alike.
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (c, n, processSample (buffer.getSample (c, n)));
    }

private:
    void readParameters()
    {
        bitDepth.setTargetValue (bitDepthValue.load());
        volume.setTargetValue (volumeValue.load());
        mix.setTargetValue (mixValue.load());
    }

    float processSample (float x)
    {
        readParameters();

        const float v = volume.getNextValue();
        const float drive = v > -100.0f ? std::pow (10.0f, v * 0.05f) : 0.0f;
        const float m1 = mix.getNextValue();
        const double d = ((double) m1 / 100) * -0.25;
        const double trim = d > -100.0 ? std::pow (10.0, d * 0.05) : 0.0;
        const float b1 = bitDepth.getNextValue();
        const float b2 = bitDepth.getNextValue();
        const float m2 = mix.getNextValue();
        const float m3 = mix.getNextValue();
        const double up = std::pow (2.0, ((double) b1 / -100) * 16 + 16);
        const double down = std::pow (2.0, ((double) b2 / -100) * 16 + 16);
        const float a = 2.0f * (atanf (drive * x) * 0.63661975f);
        const double t = (double) (float) ((double) a * trim);
        // A NaN input truncates to 0 (its conversion would be undefined).
        const double q = std::isnan (t * up) ? 0.0 : (double) (int) (t * up);
        const float crushed = (float) (q / down);
        return (float) (((double) m3 / 100) * (double) crushed + (double) x * ((double) m2 / -100 + 1));
    }

    const std::atomic<float>& bitDepthValue;
    const std::atomic<float>& volumeValue;
    const std::atomic<float>& mixValue;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bitDepth, mix, volume;
};

struct Setting
{
    float bitDepth, volume, mix;
};

struct Scenario
{
    const char* name;
    Setting start;
    // Frame positions at which the parameters move; each lands at the start
    // of the first block that begins there or later.
    std::vector<std::pair<int, Setting>> changes;
};

void apply (Processor& processor, const Setting& setting)
{
    setParameter (processor, bitDepthCrushID, setting.bitDepth);
    setParameter (processor, volumeID, setting.volume);
    setParameter (processor, mixID, setting.mix);
}

// Loud noise with the awkward values mixed in: signed zeros, denormals,
// the largest floats, infinities and a NaN.
juce::AudioBuffer<float> testSignal (int channels, int samples)
{
    auto signal = makeNoise (channels, samples, 21, 2.5f);
    sprinkleAwkwardValues (signal, 0, 97);
    return signal;
}
} // namespace

// Settled stretches (the long runs between changes) and ramps (the fade-in
// of a new instance and every change) that end inside a block, for every
// setting the ranges allow, mono and stereo, in blocks of 1 to 512.
TEST (GrainwickBitcrusherEquivalence, everyBlockMatchesThePlainPathBitForBit)
{
    const Scenario scenarios[] = {
        { "defaults", { 0.0f, 0.0f, 100.0f }, {} },
        { "one change at a time",
          { 0.0f, 0.0f, 100.0f },
          { { 1500, { 37.5f, 0.0f, 100.0f } }, { 3000, { 37.5f, 9.0f, 100.0f } }, { 4500, { 37.5f, 9.0f, 60.0f } } } },
        { "all at once, to the extremes and back",
          { 10.0f, 3.0f, 50.0f },
          { { 1500, { 100.0f, 24.0f, 0.0f } }, { 3000, { 0.0f, 0.0f, 100.0f } }, { 4500, { 50.0f, 0.01f, 99.99f } } } },
        { "mix zero throughout", { 66.6f, 12.0f, 0.0f }, { { 2000, { 12.0f, 24.0f, 0.0f } } } },
    };

    constexpr int frames = 6000;
    constexpr double rate = 48000.0;

    for (const auto& run : scenarios)
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 64, 333, 512 })
            {
                SCOPED_TRACE (testing::Message() << run.name << ", " << channels << " channel(s), blocks of " << blockSize);

                Processor processor;
                apply (processor, run.start);
                PlainCrusher plain (processor);
                ProcessorRunner runner (processor, rate, blockSize, channels);
                plain.prepare (rate);

                const auto input = testSignal (channels, frames);
                size_t nextChange = 0;
                juce::AudioBuffer<float> expected;
                const auto actual = processSideBySide (
                    processor, input, blockSize, expected,
                    [&] (int start)
                    {
                        for (; nextChange < run.changes.size() && run.changes[nextChange].first <= start; ++nextChange)
                            apply (processor, run.changes[nextChange].second);
                    },
                    [&] (juce::AudioBuffer<float>& block) { plain.process (block); });

                expectSameSamples (actual, expected, input, false);
            }
}
