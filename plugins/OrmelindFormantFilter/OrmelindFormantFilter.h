#pragma once

#include <juce_dsp/juce_dsp.h>

#include "shell/DryWetFrame.h"
#include "shell/NonFiniteWatch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

// The formant filter's signal path: input trim and soft clip; on a copy,
// three band-passes at formants blended from the vowels A, EE and U, their
// weighted sum soft-clipped, raised by a makeup gain, added back to the copy
// and trimmed again; a dry/wet blend; then the output trim and soft clip.
//
// The parameter fields are written by whichever thread changes a parameter
// and read by the audio thread, hence atomics. The audio thread reads each
// of them once per block.
template <typename SampleType>
class OrmelindFormantFilter
{
public:
    static constexpr int numFormants = 3;
    enum Vowel { vowelA, vowelEE, vowelU, numVowels };

    // Below this summed weight the blend has no meaning and vowel A is used.
    static constexpr SampleType minimumVowelSum = static_cast<SampleType> (0.01);
    static constexpr SampleType makeupDbAtFullVowel = static_cast<SampleType> (30);
    static constexpr SampleType trimDbAtFullVowel = static_cast<SampleType> (-15);
    // A formant at or above Nyquist has no meaningful band-pass (above it the
    // design is unstable); such a band moves just under Nyquist instead.
    static constexpr double bandFractionOfRateAtNyquist = 0.45;

    SampleType sampleRate = static_cast<SampleType> (44100);
    std::atomic<SampleType> widthQ { static_cast<SampleType> (5) };
    std::atomic<SampleType> inputGainDb { static_cast<SampleType> (0) };
    std::atomic<SampleType> aVowelPercent { static_cast<SampleType> (0) };
    std::atomic<SampleType> eeVowelPercent { static_cast<SampleType> (0) };
    std::atomic<SampleType> uVowelPercent { static_cast<SampleType> (0) };
    std::atomic<SampleType> outputGainDb { static_cast<SampleType> (0) };

    // F1, F2, F3 in Hz as last designed; audio path only.
    std::array<SampleType, numFormants> currentFormants { 660, 1700, 2400 };
    const std::array<SampleType, numFormants> formantGains { 0, -15, -9 };
    const std::array<std::array<SampleType, numFormants>, numVowels> vowelFormants { {
        { 660, 1700, 2400 },
        { 270, 2300, 3000 },
        { 300, 870, 2250 },
    } };

    // [formant][0] serves channels 0, 2, 4 ..., [formant][1] channels 1, 3, 5 ...
    // They hold the band-pass designs; the running state is bandStates below.
    std::array<std::array<juce::dsp::IIR::Filter<SampleType>, 2>, numFormants> bandPasses;

    void prepare (double newSampleRate, int maximumBlockSize, int numChannels)
    {
        sampleRate = static_cast<SampleType> (newSampleRate);
        frame.prepare (numChannels, maximumBlockSize);
        bandSums.setSize (2, frame.getPreparedBlockSize());
        clearBandStates();
        designIsCurrent = false;

        const juce::dsp::ProcessSpec spec { newSampleRate,
                                            static_cast<juce::uint32> (frame.getPreparedBlockSize()),
                                            static_cast<juce::uint32> (juce::jmax (1, frame.getPreparedChannels())) };

        for (auto& formant : bandPasses)
            for (auto& filter : formant)
            {
                filter.prepare (spec);
                filter.reset();
            }

        _updateEQCurves();

        // The first design turns the filters from first to second order; sizing
        // their state now keeps that allocation off the audio thread.
        for (auto& formant : bandPasses)
            for (auto& filter : formant)
                filter.reset();
    }

    // Blends the formants from the vowel weights and writes new band-pass
    // coefficients into the filters' existing storage; their state is kept.
    // The same weights, width and rate give the same design, so it is made
    // again only when one of them has changed.
    void _updateEQCurves() noexcept
    {
        const DesignInputs inputs { aVowelPercent.load (std::memory_order_relaxed),
                                    eeVowelPercent.load (std::memory_order_relaxed),
                                    uVowelPercent.load (std::memory_order_relaxed),
                                    widthQ.load (std::memory_order_relaxed),
                                    sampleRate };

        // Compared bit for bit: a design from -0 differs from one from +0.
        if (designIsCurrent && std::memcmp (inputs.data(), designedFrom.data(), sizeof (inputs)) == 0)
            return;

        designedFrom = inputs;
        designIsCurrent = true;

        const auto a = inputs[0] / static_cast<SampleType> (100);
        const auto e = inputs[1] / static_cast<SampleType> (100);
        const auto u = inputs[2] / static_cast<SampleType> (100);
        const auto s = (a + e) + u;

        for (int k = 0; k < numFormants; ++k)
            currentFormants[(size_t) k] = s < minimumVowelSum
                                              ? vowelFormants[vowelA][(size_t) k]
                                              : ((a * vowelFormants[vowelA][(size_t) k] + e * vowelFormants[vowelEE][(size_t) k])
                                                 + u * vowelFormants[vowelU][(size_t) k])
                                                    / s;

        const auto rate = static_cast<double> (sampleRate);
        const auto q = inputs[3];

        for (int k = 0; k < numFormants; ++k)
        {
            const auto formantHz = currentFormants[(size_t) k];
            const auto designHz = static_cast<double> (formantHz) < rate * 0.5
                                      ? formantHz
                                      : static_cast<SampleType> (rate * bandFractionOfRateAtNyquist);
            const auto coefficients = juce::dsp::IIR::ArrayCoefficients<SampleType>::makeBandPass (rate, designHz, q);

            for (auto& filter : bandPasses[(size_t) k])
                *filter.coefficients = coefficients;
        }
    }

    int getPreparedBlockSize() const noexcept { return frame.getPreparedBlockSize(); }

    // audio thread: no allocation. The block must not be longer than the
    // prepared block size; channels beyond those prepared are left alone.
    void process (juce::AudioBuffer<SampleType>& buffer, const std::atomic<float>& mixPercent) noexcept
    {
        const auto numChannels = frame.begin (buffer, inputGainDb);

        if (numChannels == 0)
            return;

        auto& wetCopy = frame.wet();
        const auto numSamples = wetCopy.getNumSamples();

        _updateEQCurves();

        const auto amount = std::max ({ aVowelPercent.load (std::memory_order_relaxed),
                                        eeVowelPercent.load (std::memory_order_relaxed),
                                        uVowelPercent.load (std::memory_order_relaxed) })
                            / static_cast<SampleType> (100);
        const auto makeup = makeupGain (amount * makeupDbAtFullVowel);
        const auto trim = trimGain (amount * trimDbAtFullVowel);
        auto sawNonFinite = false;

        // Channels in pairs, an even one beside the odd one after it, so that
        // the two sets of band-passes step side by side; a last even channel
        // on its own.
        for (int channel = 0; channel < numChannels; channel += 2)
        {
            SampleType* const wet[] = { wetCopy.getWritePointer (channel),
                                        channel + 1 < numChannels ? wetCopy.getWritePointer (channel + 1) : nullptr };
            SampleType* const sums[] = { bandSums.getWritePointer (0), bandSums.getWritePointer (1) };

            if (wet[1] != nullptr)
                sawNonFinite = sumBands<2> (wet, sums, numSamples) || sawNonFinite;
            else
                sawNonFinite = sumBands<1> (wet, sums, numSamples) || sawNonFinite;

            for (int lane = 0; lane < 2 && wet[lane] != nullptr; ++lane)
                shapeAndAdd (wet[lane], sums[lane], numSamples, makeup, trim);
        }

        // A band-pass whose state went infinite or NaN starts the next block
        // from silence.
        if (sawNonFinite)
            clearBandStates();

        frame.finish (buffer, mixPercent, outputGainDb);
    }

private:
    using DesignInputs = std::array<SampleType, 5>;

    // One band-pass's coefficients, normalised as JUCE stores them, and its
    // two state values in transposed direct form II.
    struct BandCoefficients
    {
        SampleType b0, b1, b2, a1, a2;
    };

    struct BandState
    {
        SampleType s1 = 0, s2 = 0;
    };

    // One sample through one band-pass, with the arithmetic of
    // juce::dsp::IIR::Filter::processSample for a second-order filter.
    static SampleType stepBand (const BandCoefficients& c, BandState& state, SampleType x) noexcept
    {
        const auto y = (c.b0 * x) + state.s1;
        state.s1 = (c.b1 * x) - (c.a1 * y) + state.s2;
        state.s2 = (c.b2 * x) - (c.a2 * y);
        return y;
    }

    BandCoefficients coefficientsOf (const juce::dsp::IIR::Filter<SampleType>& filter) const noexcept
    {
        const auto* c = filter.coefficients->getRawCoefficients();
        return { c[0], c[1], c[2], c[3], c[4] };
    }

    // audio thread: the weighted sum of the three bands for every sample of
    // numLanes channels, lane 0 an even channel, lane 1 an odd one. The state
    // lives in locals for the block. Returns whether a sum was infinite or NaN.
    template <size_t numLanes>
    bool sumBands (SampleType* const* wet, SampleType* const* sums, int numSamples) noexcept
    {
        std::array<std::array<BandCoefficients, (size_t) numFormants>, numLanes> c;
        std::array<std::array<BandState, (size_t) numFormants>, numLanes> state;

        for (size_t lane = 0; lane < numLanes; ++lane)
            for (size_t k = 0; k < (size_t) numFormants; ++k)
            {
                c[lane][k] = coefficientsOf (bandPasses[k][lane]);
                state[lane][k] = bandStates[k][lane];
            }

        // A local copy: the member could alias the sums as far as the compiler knows.
        const auto gains = bandGains;
        tarnwell::NonFiniteWatch<SampleType> nonFinite;

        for (int i = 0; i < numSamples; ++i)
        {
            for (size_t lane = 0; lane < numLanes; ++lane)
            {
                const auto x = wet[lane][i];
                const auto y1 = stepBand (c[lane][0], state[lane][0], x);
                const auto y2 = stepBand (c[lane][1], state[lane][1], x);
                const auto y3 = stepBand (c[lane][2], state[lane][2], x);
                const auto sum = (y1 * gains[0] + y2 * gains[1]) + y3 * gains[2];
                nonFinite.watch (sum);
                sums[lane][i] = sum;
            }
        }

        for (size_t lane = 0; lane < numLanes; ++lane)
            for (size_t k = 0; k < (size_t) numFormants; ++k)
                bandStates[k][lane] = state[lane][k];

        return nonFinite.sawNonFinite();
    }

    // audio thread: the band sums soft-clipped in place, raised, added back
    // to the channel and trimmed.
    static void shapeAndAdd (SampleType* wet, SampleType* sums, int numSamples, SampleType makeup, SampleType trim) noexcept
    {
        tarnwell::cubicSoftClip (sums, numSamples);

        for (int i = 0; i < numSamples; ++i)
            wet[i] = (sums[i] * makeup + wet[i]) * trim;
    }

    void clearBandStates() noexcept
    {
        for (auto& formant : bandStates)
            formant.fill ({});
    }

    tarnwell::DryWetFrame<SampleType> frame;
    // Laid out as bandPasses: [formant][parity].
    std::array<std::array<BandState, 2>, numFormants> bandStates {};
    // Each pair's band sums for the block, sized in prepare.
    juce::AudioBuffer<SampleType> bandSums;
    DesignInputs designedFrom {};
    bool designIsCurrent = false;
    // The band gains never change: their decibel gains are taken once.
    const std::array<SampleType, numFormants> bandGains { tarnwell::decibelGain (formantGains[0]),
                                                          tarnwell::decibelGain (formantGains[1]),
                                                          tarnwell::decibelGain (formantGains[2]) };
    tarnwell::CachedDecibelGain makeupGain;
    tarnwell::CachedDecibelGain trimGain;
};
