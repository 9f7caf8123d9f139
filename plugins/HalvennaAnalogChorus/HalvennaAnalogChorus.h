#pragma once

#include <juce_dsp/juce_dsp.h>

#include "ModulatedChorus.h"
#include "shell/DryWetFrame.h"
#include "shell/NonFiniteWatch.h"

#include <algorithm>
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
    // The two low-pass designs. The block loop runs the filters inline on
    // these coefficients, with their state in evenState and oddState.
    juce::dsp::IIR::Filter<SampleType> evenLowPass;
    juce::dsp::IIR::Filter<SampleType> oddLowPass;
    ModulatedChorus<SampleType> chorus;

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
        resetLowPassStates();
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

        // The low-pass design depends on the sample rate alone: it is made in
        // prepare, not again for every block.
        chorus.setRate (rateHz.load (std::memory_order_relaxed));
        chorus.setDepth (depthPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100));
        chorus.setCentreDelay (delayMs.load (std::memory_order_relaxed));
        chorus.setFeedback (feedbackPercent.load (std::memory_order_relaxed) / static_cast<SampleType> (100));
        chorus.setMix (static_cast<SampleType> (1));

        // The chorus shows every sample that enters its delay lines to the watch.
        chorus.process (wetCopy, numChannels, nonFinite);

        // Even and odd channels run side by side, each pair in one pass, so the
        // two filters' recursions overlap with each other and with the tanh
        // calls; a filter shared by channels 0, 2 ... still takes them in order.
        for (int channel = 0; channel < numChannels; channel += 2)
        {
            auto* even = wetCopy.getWritePointer (channel);

            if (channel + 1 < numChannels)
                colourPair (even, wetCopy.getWritePointer (channel + 1), numSamples);
            else
                colourEven (even, numSamples);
        }

        // What went into the chorus's delay line or came out of the low-passes
        // was infinite or NaN: the next block starts from silence.
        if (nonFinite.sawNonFinite())
        {
            chorus.reset();
            evenLowPass.reset();
            oddLowPass.reset();
            resetLowPassStates();
        }

        frame.finish (buffer, mixPercent, outputGainDb);
    }

private:
    // The two state values of a second-order IIR filter.
    struct LowPassState
    {
        SampleType s1 = 0, s2 = 0;
    };

    // One second-order IIR filter run as juce::dsp::IIR::Filter's
    // processSample runs it, on a copy of the filter's five coefficients.
    struct LowPassRun
    {
        SampleType c[5];
        SampleType s1, s2;

        LowPassRun (const juce::dsp::IIR::Filter<SampleType>& filter, const LowPassState& state) noexcept
            : s1 (state.s1), s2 (state.s2)
        {
            std::copy_n (filter.coefficients->getRawCoefficients(), 5, c);
        }

        SampleType process (SampleType sample) noexcept
        {
            const auto output = (c[0] * sample) + s1;
            s1 = (c[1] * sample) - (c[3] * output) + s2;
            s2 = (c[2] * sample) - (c[4] * output);
            return output;
        }

        LowPassState state() const noexcept { return { s1, s2 }; }
    };

    void resetLowPassStates() noexcept
    {
        evenState = {};
        oddState = {};
    }

    // The wet colouring of one sample already low-passed: the asymmetric tanh.
    static SampleType shape (SampleType y) noexcept
    {
        return std::tanh (y + wetShaperSquareAmount * y * y);
    }

    // Low-pass, watch, shape: for a pair of channels, or an even channel alone.
    void colourPair (SampleType* even, SampleType* odd, int numSamples) noexcept
    {
        LowPassRun evenRun (evenLowPass, evenState), oddRun (oddLowPass, oddState);
        auto watch = nonFinite;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto evenLow = evenRun.process (even[i]);
            const auto oddLow = oddRun.process (odd[i]);
            watch.watch (evenLow);
            watch.watch (oddLow);
            even[i] = shape (evenLow);
            odd[i] = shape (oddLow);
        }

        evenState = evenRun.state();
        oddState = oddRun.state();
        nonFinite = watch;
    }

    void colourEven (SampleType* even, int numSamples) noexcept
    {
        LowPassRun run (evenLowPass, evenState);
        auto watch = nonFinite;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto low = run.process (even[i]);
            watch.watch (low);
            even[i] = shape (low);
        }

        evenState = run.state();
        nonFinite = watch;
    }

    LowPassState evenState, oddState;
    tarnwell::DryWetFrame<SampleType> frame;
    tarnwell::NonFiniteWatch<SampleType> nonFinite;
};
