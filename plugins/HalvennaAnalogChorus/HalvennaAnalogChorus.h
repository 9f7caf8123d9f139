#pragma once

#include <juce_dsp/juce_dsp.h>

#include "shell/DryWetFrame.h"
#include "shell/NonFiniteWatch.h"

#include <atomic>
#include <cmath>

// The chorus signal path: input trim and soft clip, a fully wet chorus that is
// darkened by a low-pass and shaped by an asymmetric tanh, a dry/wet blend
// read per sample, then the output trim and soft clip.
//
// The parameter fields are written by whichever thread changes a parameter
// and read by the audio thread, hence atomics.
template <typename SampleType>
class HalvennaAnalogChorus
{
public:
    static constexpr double lowPassHz = 12000.0;
    static constexpr SampleType lowPassQ = static_cast<SampleType> (0.4);
    // At 24 kHz and below, 12 kHz sits at or above Nyquist, where the design
    // has no meaning; the low-pass then moves just under it.
    static constexpr double lowPassFractionOfRateAtLowRates = 0.45;
    static constexpr SampleType wetShaperSquareAmount = static_cast<SampleType> (0.3);

    SampleType sampleRate = static_cast<SampleType> (44100);
    std::atomic<SampleType> rateHz { static_cast<SampleType> (0.6) };
    std::atomic<SampleType> depthPercent { static_cast<SampleType> (30) };
    std::atomic<SampleType> delayMs { static_cast<SampleType> (20) };
    std::atomic<SampleType> feedbackPercent { static_cast<SampleType> (0) };
    std::atomic<SampleType> inputGainDb { static_cast<SampleType> (0) };
    std::atomic<SampleType> outputGainDb { static_cast<SampleType> (0) };
    juce::dsp::IIR::Filter<SampleType> evenLowPass;
    juce::dsp::IIR::Filter<SampleType> oddLowPass;
    juce::dsp::Chorus<SampleType> chorus;

    void prepare (double newSampleRate, int maximumBlockSize, int numChannels)
    {
        sampleRate = static_cast<SampleType> (newSampleRate);
        frame.prepare (numChannels, maximumBlockSize);

        const juce::dsp::ProcessSpec spec { newSampleRate,
                                            static_cast<juce::uint32> (frame.getPreparedBlockSize()),
                                            static_cast<juce::uint32> (juce::jmax (1, frame.getPreparedChannels())) };

        evenLowPass.prepare (spec);
        oddLowPass.prepare (spec);
        evenLowPass.reset();
        oddLowPass.reset();

        chorus.prepare (spec);
        chorus.reset();

        _updateEQCurves();

        // The first design turns the filters from first to second order; sizing
        // their state now keeps that allocation off the audio thread.
        evenLowPass.reset();
        oddLowPass.reset();
    }

    // Writes new low-pass coefficients into the filters' existing storage;
    // the filters' state is kept.
    void _updateEQCurves() noexcept
    {
        const auto rate = static_cast<double> (sampleRate);
        const auto designHz = lowPassHz < rate * 0.5 ? lowPassHz : rate * lowPassFractionOfRateAtLowRates;
        const auto coefficients = juce::dsp::IIR::ArrayCoefficients<SampleType>::makeLowPass (
            rate, static_cast<SampleType> (designHz), lowPassQ);

        *evenLowPass.coefficients = coefficients;
        *oddLowPass.coefficients = coefficients;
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

        chorus.setRate (rateHz.load (std::memory_order_relaxed));
        chorus.setDepth (depthPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100));
        chorus.setCentreDelay (delayMs.load (std::memory_order_relaxed));
        chorus.setFeedback (feedbackPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100));
        chorus.setMix (static_cast<SampleType> (1));

        for (int channel = 0; channel < numChannels; ++channel)
            nonFinite.watch (wetCopy.getReadPointer (channel), numSamples);

        juce::dsp::AudioBlock<SampleType> wetBlock (wetCopy);
        chorus.process (juce::dsp::ProcessContextReplacing<SampleType> (wetBlock));

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& lowPass = (channel % 2 == 0) ? evenLowPass : oddLowPass;
            auto* wet = wetCopy.getWritePointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto y = lowPass.processSample (wet[i]);
                nonFinite.watch (y);
                wet[i] = std::tanh (y + wetShaperSquareAmount * y * y);
            }
        }

        // What went into the chorus's delay line or came out of the low-passes
        // was infinite or NaN: the next block starts from silence.
        if (nonFinite.sawNonFinite())
        {
            chorus.reset();
            evenLowPass.reset();
            oddLowPass.reset();
        }

        frame.finish (buffer, mixPercent, outputGainDb);
    }

private:
    tarnwell::DryWetFrame<SampleType> frame;
    tarnwell::NonFiniteWatch<SampleType> nonFinite;
};
