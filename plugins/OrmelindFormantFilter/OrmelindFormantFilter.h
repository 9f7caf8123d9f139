#pragma once

#include <juce_dsp/juce_dsp.h>

#include "shell/DryWetFrame.h"
#include "shell/NonFiniteWatch.h"

#include <algorithm>
#include <array>
#include <atomic>

// The formant filter's signal path: input trim and soft clip; on a copy,
// three band-passes at formants blended from the vowels A, EE and U, their
// weighted sum soft-clipped, raised by a makeup gain, added back to the copy
// and trimmed again; a dry/wet blend read per sample; then the output trim
// and soft clip.
//
// The parameter fields are written by whichever thread changes a parameter
// and read by the audio thread, hence atomics.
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
    std::array<std::array<juce::dsp::IIR::Filter<SampleType>, 2>, numFormants> bandPasses;

    void prepare (double newSampleRate, int maximumBlockSize, int numChannels)
    {
        sampleRate = static_cast<SampleType> (newSampleRate);
        frame.prepare (numChannels, maximumBlockSize);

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
    void _updateEQCurves() noexcept
    {
        const auto a = aVowelPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100);
        const auto e = eeVowelPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100);
        const auto u = uVowelPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100);
        const auto s = (a + e) + u;

        for (int k = 0; k < numFormants; ++k)
            currentFormants[(size_t) k] = s < minimumVowelSum
                                              ? vowelFormants[vowelA][(size_t) k]
                                              : ((a * vowelFormants[vowelA][(size_t) k] + e * vowelFormants[vowelEE][(size_t) k])
                                                 + u * vowelFormants[vowelU][(size_t) k])
                                                    / s;

        const auto rate = static_cast<double> (sampleRate);
        const auto q = widthQ.load (std::memory_order_relaxed);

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

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto parity = (size_t) (channel % 2);
            auto& f1 = bandPasses[0][parity];
            auto& f2 = bandPasses[1][parity];
            auto& f3 = bandPasses[2][parity];
            auto* wet = wetCopy.getWritePointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = wet[i];
                const auto y1 = f1.processSample (x);
                const auto y2 = f2.processSample (x);
                const auto y3 = f3.processSample (x);
                const auto sum = (y1 * bandGains[0] + y2 * bandGains[1]) + y3 * bandGains[2];
                nonFinite.watch (sum);
                const auto shaped = tarnwell::cubicSoftClip (sum);

                const auto amount = std::max ({ aVowelPercent.load (std::memory_order_relaxed),
                                                eeVowelPercent.load (std::memory_order_relaxed),
                                                uVowelPercent.load (std::memory_order_relaxed) })
                                    / static_cast<SampleType> (100);
                const auto makeup = makeupGain (amount * makeupDbAtFullVowel);
                const auto trim = trimGain (amount * trimDbAtFullVowel);

                wet[i] = (shaped * makeup + x) * trim;
            }
        }

        // A band-pass whose state went infinite or NaN starts the next block
        // from silence.
        if (nonFinite.sawNonFinite())
            for (auto& formant : bandPasses)
                for (auto& filter : formant)
                    filter.reset();

        frame.finish (buffer, mixPercent, outputGainDb);
    }

private:
    tarnwell::DryWetFrame<SampleType> frame;
    tarnwell::NonFiniteWatch<SampleType> nonFinite;
    // The band gains never change: their decibel gains are taken once.
    const std::array<SampleType, numFormants> bandGains { tarnwell::decibelGain (formantGains[0]),
                                                          tarnwell::decibelGain (formantGains[1]),
                                                          tarnwell::decibelGain (formantGains[2]) };
    tarnwell::CachedDecibelGain makeupGain;
    tarnwell::CachedDecibelGain trimGain;
};
