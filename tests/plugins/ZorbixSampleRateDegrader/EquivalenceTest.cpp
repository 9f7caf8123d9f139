#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <limits>
#include <vector>

using namespace tarnwell::test;
using Processor = TWPluginAudioProcessor;

namespace
{
// The degrader in its plainest form: the ratio divided out every block, the
// block point-sampled channel after channel, and each channel restored by a
// Lagrange interpolator of its own, reset when it was fed a sample that is
// not finite. The processor, which skips all of it at the bypass, divides
// only when the value moves and picks each kept index once for all channels,
// must match it bit for bit.
class PlainDegrader
{
public:
    explicit PlainDegrader (Processor& processor)
        : degrade (*processor.treeState.getRawParameterValue ("degrade"))
    {
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals;

        const auto ratio = static_cast<double> (degrade.load()) / 100.0;

        if (ratio >= 0.99)
            return;

        const auto n = buffer.getNumSamples();
        auto h = static_cast<int> (ratio * n);
        if (h < 2)
            h = 1;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            std::vector<float> kept ((size_t) h);
            auto fedNonFinite = false;

            for (int i = 0; i < h; ++i)
            {
                const auto j = static_cast<int> (i / ratio);
                kept[(size_t) i] = j < n ? buffer.getSample (c, j) : 0.0f;
                fedNonFinite = fedNonFinite || ! std::isfinite (kept[(size_t) i]);
            }

            auto& interpolator = interpolators[(size_t) c];
            interpolator.process (static_cast<double> (h) / n, kept.data(), buffer.getWritePointer (c), n, h, 0);

            if (fedNonFinite)
                interpolator.reset();
        }
    }

private:
    const std::atomic<float>& degrade;
    std::array<juce::LagrangeInterpolator, 2> interpolators;
};

// Noise with the awkward values mixed in now and then: signed zeros,
// denormals, the largest floats, infinities and a NaN.
juce::AudioBuffer<float> testSignal (int channels, int samples)
{
    auto signal = makeNoise (channels, samples, 41, 1.5f);
    sprinkleAwkwardValues (signal, 700, 1733);
    return signal;
}
} // namespace

// The default bypass, the degraded path at several values, and "degrade"
// moving between them and in and out of the bypass (where the interpolators
// must keep their state); mono and stereo; blocks of 1 to 512.
TEST (ZorbixDegraderEquivalence, everyBlockMatchesThePlainPathBitForBit)
{
    struct Scenario
    {
        const char* name;
        float start;
        // Frame positions at which "degrade" moves; each lands at the start
        // of the first block that begins there or later.
        std::vector<std::pair<int, float>> changes;
    };

    const Scenario scenarios[] = {
        { "default", 100.0f, {} },
        { "half", 50.0f, {} },
        { "moving through the range",
          73.3f,
          { { 1500, 1.0f }, { 3000, 99.5f }, { 4000, 37.3f }, { 5500, 98.9f }, { 7000, 99.0f }, { 8000, 12.5f } } },
    };

    constexpr int frames = 10000;

    for (const auto& run : scenarios)
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 64, 333, 512 })
            {
                SCOPED_TRACE (testing::Message() << run.name << ", " << channels << " channel(s), blocks of " << blockSize);

                Processor processor;
                setParameter (processor, "degrade", run.start);
                PlainDegrader plain (processor);
                ProcessorRunner runner (processor, 48000.0, blockSize, channels);

                const auto input = testSignal (channels, frames);
                size_t nextChange = 0;
                juce::AudioBuffer<float> expected;
                const auto actual = processSideBySide (
                    processor, input, blockSize, expected,
                    [&] (int start)
                    {
                        for (; nextChange < run.changes.size() && run.changes[nextChange].first <= start; ++nextChange)
                            setParameter (processor, "degrade", run.changes[nextChange].second);
                    },
                    [&] (juce::AudioBuffer<float>& block) { plain.process (block); });

                expectSameSamples (actual, expected, input, true);
            }
}
