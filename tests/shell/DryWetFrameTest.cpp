#include <shell/DryWetFrame.h>

#include "support/AllocationGuard.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
// A stand-in wet path with memory: each channel's own one-pole low-pass.
struct OnePole
{
    std::vector<float> state;

    void process (juce::AudioBuffer<float>& wet, int numChannels)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < wet.getNumSamples(); ++i)
            {
                state[(size_t) c] = state[(size_t) c] * 0.75f + wet.getSample (c, i) * 0.5f;
                wet.setSample (c, i, state[(size_t) c]);
            }
    }
};

// The frame written out one sample at a time, every value read where it is
// used: g = dB(input); x = clip (g x); wet = the effect on a copy;
// mixed = (1 - m) dry + m wet with m = mix / 100; y = clip ((mixed dB(output)) fixed).
void referenceBlock (juce::AudioBuffer<float>& buffer,
                     OnePole& effect,
                     const std::atomic<float>& inputDb,
                     const std::atomic<float>& mixPercent,
                     const std::atomic<float>& outputDb,
                     float fixedGain)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, tarnwell::cubicSoftClip (tarnwell::decibelGain (inputDb.load()) * buffer.getSample (c, i)));

    juce::AudioBuffer<float> wet;
    wet.makeCopyOf (buffer);
    effect.process (wet, numChannels);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto m = mixPercent.load() / 100.0f;
            const auto mixed = (1.0f - m) * buffer.getSample (c, i) + m * wet.getSample (c, i);
            buffer.setSample (c, i, tarnwell::cubicSoftClip (mixed * tarnwell::decibelGain (outputDb.load()) * fixedGain));
        }
}
} // namespace

// The frame against the per-sample formulas, to the bit, with the mix and
// both trims moved between blocks (loud enough that both soft clips bite),
// mono and stereo, with and without a fixed output gain, block sizes from one
// sample up to the prepared size and a last block shorter than the others.
TEST (DryWetFrame, matchesPerSampleFormulas)
{
    struct Setting
    {
        int atSample;
        float inputDb, mixPercent, outputDb;
    };

    const Setting settings[] = {
        { 0, 0.0f, 100.0f, 0.0f },      { 700, 9.0f, 35.0f, -3.5f },  { 1400, -24.0f, 0.0f, 24.0f },
        { 2100, 24.0f, 61.25f, -24.0f }, { 2800, -0.01f, 100.0f, 6.0f }, { 3500, -100.0f, 50.0f, -150.0f },
    };

    constexpr int numSamples = 4000;

    for (const auto fixedGain : { 1.0f, 0.70794576f })
        for (const auto numChannels : { 1, 2 })
            for (const auto blockSize : { 1, 64, 333, 512 })
            {
                const auto input = tarnwell::test::makeNoise (numChannels, numSamples, 3, 1.2f);
                std::atomic<float> inputDb { 0.0f }, mixPercent { 100.0f }, outputDb { 0.0f };

                tarnwell::DryWetFrame<float> frame;
                frame.prepare (numChannels, blockSize);
                OnePole effect { std::vector<float> ((size_t) numChannels) }, referenceEffect = effect;

                juce::AudioBuffer<float> actual, expected;
                actual.makeCopyOf (input);
                expected.makeCopyOf (input);

                for (int start = 0; start < numSamples; start += blockSize)
                {
                    for (const auto& s : settings)
                        if (s.atSample > start - blockSize && s.atSample <= start)
                        {
                            inputDb = s.inputDb;
                            mixPercent = s.mixPercent;
                            outputDb = s.outputDb;
                        }

                    const auto length = juce::jmin (blockSize, numSamples - start);
                    juce::AudioBuffer<float> block (actual.getArrayOfWritePointers(), numChannels, start, length);
                    const auto taken = frame.begin (block, inputDb);
                    ASSERT_EQ (taken, numChannels);
                    effect.process (frame.wet(), taken);
                    frame.finish (block, mixPercent, outputDb, fixedGain);

                    juce::AudioBuffer<float> referenceBlockView (expected.getArrayOfWritePointers(), numChannels, start, length);
                    referenceBlock (referenceBlockView, referenceEffect, inputDb, mixPercent, outputDb, fixedGain);
                }

                for (int c = 0; c < numChannels; ++c)
                    for (int i = 0; i < numSamples; ++i)
                    {
                        const auto a = actual.getSample (c, i), e = expected.getSample (c, i);
                        ASSERT_EQ (std::memcmp (&a, &e, sizeof (float)), 0)
                            << "fixed gain " << fixedGain << ", " << numChannels << " channels, block " << blockSize
                            << ", channel " << c << " sample " << i << ": " << a << " vs " << e;
                    }
            }
}

// Channels beyond those prepared are left as they came; an empty block takes
// nothing; neither stage allocates.
TEST (DryWetFrame, leavesUnpreparedChannelsAloneAndDoesNotAllocate)
{
    std::atomic<float> inputDb { 6.0f }, mixPercent { 50.0f }, outputDb { -6.0f };
    tarnwell::DryWetFrame<float> frame;
    frame.prepare (2, 128);

    auto buffer = tarnwell::test::makeNoise (3, 128);
    const auto untouched = tarnwell::test::makeNoise (3, 128);

    {
        tarnwell::test::AllocationGuard guard;
        ASSERT_EQ (frame.begin (buffer, inputDb), 2);
        frame.finish (buffer, mixPercent, outputDb);
        EXPECT_EQ (guard.count(), 0u);
    }

    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (buffer.getSample (2, i), untouched.getSample (2, i)) << i;

    juce::AudioBuffer<float> empty (2, 0);
    EXPECT_EQ (frame.begin (empty, inputDb), 0);
}
