#pragma once

#include <juce_dsp/juce_dsp.h>

#include "shell/CubicSoftClip.h"
#include "shell/DecibelGain.h"
#include "shell/LinearSmoother.h"
#include "shell/NonFiniteWatch.h"
#include "shell/SmootherTarget.h"

#include <cmath>

// The exciter: each channel's filter isolates the top of the spectrum (a
// high-pass on even channels, a band-pass on odd ones), which is boosted by
// "air", clipped, driven by "gain" into a second- and third-harmonic
// polynomial, clipped again and added to the dry sample; the sum passes the
// cubic soft clip.
//
// Every parameter follows a linear ramp. The smoothers are shared by all
// channels, which run one after another, so a ramp under way in one channel
// continues in the next. Targets arrive from any thread through the
// SmootherTargets and reach the smoothers at the start of a block.
template <typename SampleType>
class BrisvaneAirEnhancer
{
public:
    using Smoother = tarnwell::LinearSmoother<SampleType>;

    static constexpr double rampSeconds = 0.02;
    static constexpr SampleType airStartPercent = static_cast<SampleType> (50);
    static constexpr SampleType gainStartDb = static_cast<SampleType> (0);
    static constexpr SampleType filterQ = static_cast<SampleType> (1.05);
    static constexpr SampleType fullAirBoostDb = static_cast<SampleType> (24);
    // Keeps the filter designs below Nyquist at low rates; at 44.1 kHz and
    // above every "freq" setting lies under it and is designed as it is.
    static constexpr SampleType highestDesignFractionOfRate = static_cast<SampleType> (0.45);

    SampleType sampleRate = static_cast<SampleType> (44100);
    Smoother airSmoother;
    Smoother freqSmoother;
    Smoother gainSmoother;
    juce::dsp::IIR::Filter<SampleType> highPassFilter;
    juce::dsp::IIR::Filter<SampleType> bandPassFilter;

    // Written by whichever thread changes a parameter.
    tarnwell::SmootherTarget airTarget;
    tarnwell::SmootherTarget freqTarget;
    tarnwell::SmootherTarget gainTarget;

    // Any thread.
    void setTargets (float airPercent, float freqHz, float gainDb) noexcept
    {
        airTarget.set (airPercent);
        freqTarget.set (freqHz);
        gainTarget.set (gainDb);
    }

    // Not while a block is processed. The current parameter values come in.
    void prepare (double newSampleRate, SampleType airPercent, SampleType freqHz, SampleType gainDb)
    {
        // Targets set since the last block take effect first, as if they had
        // reached the smoothers when they were set.
        applyTargets();

        sampleRate = static_cast<SampleType> (newSampleRate);
        highPassFilter.reset();
        bandPassFilter.reset();

        if (sampleRate > 0)
        {
            const auto rampSteps = static_cast<int> (std::floor (static_cast<double> (sampleRate) * rampSeconds));

            airSmoother.reset (rampSteps);
            airSmoother.setTargetValue (airStartPercent);
            // The filter starts at its setting: a fresh instance excites the
            // chosen band from its first block, and a repeated prepare does
            // not pull the frequency away from it.
            freqSmoother.reset (rampSteps);
            freqSmoother.setCurrentAndTargetValue (freqHz);
            gainSmoother.reset (rampSteps);
            gainSmoother.setTargetValue (gainStartDb);
        }

        _updateEQCurves();

        // The first design turns the filters from first to second order;
        // sizing their state now keeps that allocation off the audio thread.
        highPassFilter.reset();
        bandPassFilter.reset();

        airSmoother.setTargetValue (airPercent);
        freqSmoother.setTargetValue (freqHz);
        gainSmoother.setTargetValue (gainDb);
    }

    // audio thread (or prepare): no allocation, no lock
    void applyTargets() noexcept
    {
        airTarget.applyTo (airSmoother);
        freqTarget.applyTo (freqSmoother);
        gainTarget.applyTo (gainSmoother);
    }

    // Two steps of the frequency ramp: the high-pass takes the first, the
    // band-pass the second. The coefficients are written into the filters'
    // existing storage, so their state is kept and nothing is allocated.
    void _updateEQCurves() noexcept
    {
        const auto highPassHz = freqSmoother.getNextValue();
        const auto bandPassHz = freqSmoother.getNextValue();

        if (! (sampleRate > 0))
            return;

        const auto rate = static_cast<double> (sampleRate);
        *highPassFilter.coefficients = juce::dsp::IIR::ArrayCoefficients<SampleType>::makeHighPass (
            rate, designFrequency (highPassHz), filterQ);
        *bandPassFilter.coefficients = juce::dsp::IIR::ArrayCoefficients<SampleType>::makeBandPass (
            rate, designFrequency (bandPassHz), filterQ);
    }

    // audio thread: no allocation, no lock
    void process (juce::AudioBuffer<SampleType>& buffer) noexcept
    {
        applyTargets();
        _updateEQCurves();

        const auto numChannels = buffer.getNumChannels();
        const auto numSamples = buffer.getNumSamples();

        if (numChannels <= 0 || numSamples <= 0)
            return;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& filter = (channel % 2 == 0) ? highPassFilter : bandPassFilter;
            auto* samples = buffer.getWritePointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = samples[i];
                const auto y = filter.processSample (x);
                nonFinite.watch (y);
                const auto airPercent = airSmoother.getNextValue();
                const auto driveDb = gainSmoother.getNextValue();
                const auto inverseDb = gainSmoother.getNextValue();
                samples[i] = exciteSample (x, y, airPercent, driveDb, inverseDb);
            }
        }

        // A filter whose state went infinite or NaN starts the next block from
        // silence.
        if (nonFinite.sawNonFinite())
        {
            highPassFilter.reset();
            bandPassFilter.reset();
        }
    }

    // One sample from the dry sample x, its filtered top y and the ramped
    // values of this sample: the drive and its inverse come from two
    // successive steps of the gain ramp.
    static SampleType exciteSample (SampleType x, SampleType y, SampleType airPercent,
                                    SampleType driveDb, SampleType inverseDb) noexcept
    {
        constexpr auto one = static_cast<SampleType> (1);

        const auto top = juce::jlimit (-one, one, y);

        const auto airDb = airPercent / static_cast<SampleType> (100) * fullAirBoostDb;
        const auto w = juce::jlimit (-one, one, top * tarnwell::decibelGain (airDb));

        // The inverse is cut off from +100 dB, as the drive is below -100 dB.
        const auto drive = tarnwell::decibelGain (driveDb);
        const auto inverse = tarnwell::decibelGain (-inverseDb);

        const auto z = drive * w;
        const auto zSquared = z * z;
        const auto zCubed = zSquared * z;
        const auto h = juce::jlimit (-one, one, inverse * zCubed + (zSquared + z));

        // The soft clip limits x + h to [-1, 1] before its polynomial.
        return tarnwell::cubicSoftClip (x + h);
    }

private:
    tarnwell::NonFiniteWatch<SampleType> nonFinite;

    // A frequency at or above Nyquist has no meaningful design (and is
    // unstable past it); such settings, and a frequency that was never set,
    // are designed just under it. Below Nyquist the setting is its own.
    SampleType designFrequency (SampleType hz) const noexcept
    {
        const auto nyquist = sampleRate / 2;
        return hz > 0 && hz < nyquist ? hz : highestDesignFractionOfRate * sampleRate;
    }
};
