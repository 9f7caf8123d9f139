#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace tarnwell::test;

namespace
{
// The formant filter written out one sample at a time: every parameter is
// read from the processor's parameter tree for every sample, the six
// band-passes are JUCE's own filters stepped with processSample, and every
// gain is taken afresh where it is used.
class ReferenceFormantFilter
{
public:
    ReferenceFormantFilter (OrmelindFormantFilterAudioProcessor& processorToRead, double rate)
        : processor (processorToRead), sampleRate (rate)
    {
        for (auto& formant : bandPasses)
            for (auto& filter : formant)
                filter.prepare ({ rate, 4096, 1 });

        updateBands();

        for (auto& formant : bandPasses)
            for (auto& filter : formant)
                filter.reset();
    }

    void processBlock (juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals; // as the processor's block does

        const auto numChannels = buffer.getNumChannels();
        const auto numSamples = buffer.getNumSamples();

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, tarnwell::cubicSoftClip (tarnwell::decibelGain (raw (inputID)) * buffer.getSample (c, i)));

        // Owned copies: copying a buffer that refers to another's data copies only the reference.
        juce::AudioBuffer<float> dry, wet;
        dry.makeCopyOf (buffer);
        wet.makeCopyOf (buffer);

        updateBands();
        auto sawNonFinite = false;

        for (int c = 0; c < numChannels; ++c)
        {
            const auto parity = (size_t) (c % 2);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = wet.getSample (c, i);
                const auto y1 = bandPasses[0][parity].processSample (x);
                const auto y2 = bandPasses[1][parity].processSample (x);
                const auto y3 = bandPasses[2][parity].processSample (x);
                const auto sum = (y1 * tarnwell::decibelGain (0.0f) + y2 * tarnwell::decibelGain (-15.0f))
                                 + y3 * tarnwell::decibelGain (-9.0f);
                sawNonFinite = sawNonFinite || ! std::isfinite (sum);

                const auto amount = std::max ({ raw (aVowelID), raw (eeVowelID), raw (uVowelID) }) / 100.0f;
                const auto makeup = tarnwell::decibelGain (amount * 30.0f);
                const auto trim = tarnwell::decibelGain (amount * -15.0f);
                wet.setSample (c, i, (tarnwell::cubicSoftClip (sum) * makeup + x) * trim);
            }
        }

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto m = raw (mixID) / 100.0f;
                buffer.setSample (c, i, (1.0f - m) * dry.getSample (c, i) + m * wet.getSample (c, i));
            }

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, tarnwell::cubicSoftClip (tarnwell::decibelGain (raw (outputID)) * buffer.getSample (c, i)));

        if (sawNonFinite)
            for (auto& formant : bandPasses)
                for (auto& filter : formant)
                    filter.reset();
    }

private:
    float raw (const juce::String& id) const { return processor.treeState.getRawParameterValue (id)->load(); }

    void updateBands()
    {
        const auto a = raw (aVowelID) / 100.0f, e = raw (eeVowelID) / 100.0f, u = raw (uVowelID) / 100.0f;
        const auto s = (a + e) + u;
        const float vowels[3][3] = { { 660, 1700, 2400 }, { 270, 2300, 3000 }, { 300, 870, 2250 } };

        for (size_t k = 0; k < 3; ++k)
        {
            const auto formantHz = s < 0.01f ? vowels[0][k] : ((a * vowels[0][k] + e * vowels[1][k]) + u * vowels[2][k]) / s;
            const auto designHz = static_cast<double> (formantHz) < sampleRate * 0.5 ? formantHz : static_cast<float> (sampleRate * 0.45);
            const auto coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass (sampleRate, designHz, raw (widthID));

            for (auto& filter : bandPasses[k])
                *filter.coefficients = coefficients;
        }
    }

    OrmelindFormantFilterAudioProcessor& processor;
    const double sampleRate;
    std::array<std::array<juce::dsp::IIR::Filter<float>, 2>, 3> bandPasses;
};

// Equal to the bit, or both not a number.
bool sameSample (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (float)) == 0;
}

struct Change
{
    int atSample;
    const juce::String& id;
    float value;
};
} // namespace

// The processor against the per-sample formulas, to the bit: block sizes from
// one sample to the largest a host commonly uses, mono and stereo, settled
// parameters and every parameter moved during the run (the band-passes then
// carry their state into new coefficients), a loud passage that drives the
// soft clips and, in one run, a not-a-number and an infinite input sample.
TEST (OrmelindFormant, processMatchesPerSampleFormulas)
{
    struct Case
    {
        const char* label;
        double rate;
        std::vector<Change> changes;
        bool nonFinite = false;
    };

    const Case cases[] = {
        { "defaults", 48000.0, {} },
        { "moving", 44100.0,
          { { 700, aVowelID, 100.0f }, { 1300, widthID, 9.5f }, { 1300, mixID, 35.0f }, { 1900, eeVowelID, 50.0f },
            { 1900, uVowelID, 50.0f }, { 2500, inputID, 12.0f }, { 2500, outputID, -7.5f }, { 3100, aVowelID, 0.0f },
            { 3100, eeVowelID, 0.5f }, { 3100, uVowelID, 0.0f }, { 3700, mixID, 0.0f }, { 3900, mixID, 100.0f },
            { 3900, inputID, -24.0f }, { 3900, outputID, 24.0f } } },
        { "low rate", 5000.0, { { 0, eeVowelID, 100.0f }, { 0, widthID, 4.0f }, { 2000, uVowelID, 70.0f } } },
        { "non-finite input", 48000.0, { { 0, aVowelID, 40.0f }, { 0, mixID, 80.0f } }, true },
    };

    constexpr int numSamples = 4500;

    for (const auto& c : cases)
        for (const auto numChannels : { 1, 2 })
            for (const auto blockSize : { 1, 64, 333, 512 })
            {
                auto input = makeNoise (numChannels, numSamples, 11, 0.4f);
                input.applyGain (3000, 500, 8.0f);

                if (c.nonFinite)
                {
                    input.setSample (numChannels - 1, 1000, std::numeric_limits<float>::quiet_NaN());
                    input.setSample (0, 2222, std::numeric_limits<float>::infinity());
                }

                OrmelindFormantFilterAudioProcessor processor;
                ProcessorRunner runner (processor, c.rate, blockSize, numChannels);
                ReferenceFormantFilter reference (processor, c.rate);

                auto expected = input;
                auto actual = input;

                runner.process (actual, [&] (int start) {
                    // A change lands at the first block that starts at or after its sample.
                    for (const auto& change : c.changes)
                        if (change.atSample > start - blockSize && change.atSample <= start)
                            setParameter (processor, change.id, change.value);

                    const auto length = juce::jmin (blockSize, numSamples - start);
                    juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), numChannels, start, length);
                    reference.processBlock (block);
                });

                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < numSamples; ++i)
                        ASSERT_TRUE (sameSample (actual.getSample (ch, i), expected.getSample (ch, i)))
                            << c.label << ", " << numChannels << " channels, block " << blockSize << ", channel " << ch
                            << " sample " << i << ": " << actual.getSample (ch, i) << " vs " << expected.getSample (ch, i);
            }
}
