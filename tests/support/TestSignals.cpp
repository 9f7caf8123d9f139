/*
 * Builds test signals, seeded uniform noise and noise with edge-case floats sprinkled in, and
 * compares buffers sample by sample, by bit pattern or by float equality.
 */
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>

namespace tarnwell::test
{
juce::AudioBuffer<float> makeNoise (int channels, int samples, unsigned seed, float level)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    juce::AudioBuffer<float> buffer (channels, samples);

    // Channels are filled one after another from one generator, so a seed repeats a buffer only
    // for the same channel and sample counts.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, dist (random));

    return buffer;
}

void sprinkleAwkwardValues (juce::AudioBuffer<float>& signal, int first, int spacing)
{
    using limits = std::numeric_limits<float>;
    const float awkward[] = { 0.0f,          -0.0f,          limits::denorm_min(), -1.0e-30f,
                              limits::max(), -limits::max(), limits::infinity(),   -limits::infinity(),
                              limits::quiet_NaN(), 1.0e-5f,  -1.0e-5f };

    for (int c = 0; c < signal.getNumChannels(); ++c)
        for (int i = first + c; i < signal.getNumSamples(); i += spacing)
            signal.setSample (c, i, awkward[(size_t) (i / spacing) % std::size (awkward)]);
}

void expectSameSamples (const juce::AudioBuffer<float>& actual,
                        const juce::AudioBuffer<float>& expected,
                        const juce::AudioBuffer<float>& input,
                        bool nanMatchesAnyNaN)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    for (int c = 0; c < actual.getNumChannels(); ++c)
        for (int i = 0; i < actual.getNumSamples(); ++i)
        {
            const auto a = actual.getSample (c, i), e = expected.getSample (c, i);
            // The input sample at the same place is printed too, so input must be at least as
            // large as actual; the ASSERT stops at the first mismatch.
            ASSERT_TRUE (nanMatchesAnyNaN ? sameSample (a, e) : bitsOf (a) == bitsOf (e))
                << "channel " << c << " sample " << i << ": " << a << " vs " << e << " from "
                << input.getSample (c, i);
        }
}

void expectBuffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}
} // namespace tarnwell::test
