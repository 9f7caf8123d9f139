#pragma once

#include <juce_dsp/juce_dsp.h>

#include "shell/NonFiniteWatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

// JUCE's chorus (juce::dsp::Chorus), computed sample for sample the same way,
// with the same settings, glides and start values, but in tight loops: the
// sine LFO and the delay time it gives are worked out once per sample for all
// channels, then each channel runs its delay line, feedback and the chorus's
// own dry/wet blend in one pass. The delay line, LFO and blender are inlined
// here, so no sample goes through a call into the library, a std::function
// or an integer division.
template <typename SampleType>
class ModulatedChorus
{
    using Smoothed = juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear>;

public:
    ModulatedChorus()
    {
        updateBlend();
        resetBlend();
    }

    // The same settings and ranges as juce::dsp::Chorus.
    void setRate (SampleType newRateHz)
    {
        rate = newRateHz;
        update();
    }

    void setDepth (SampleType newDepth)
    {
        depth = newDepth;
        update();
    }

    void setCentreDelay (SampleType newDelayMs)
    {
        centreDelay = juce::jlimit (static_cast<SampleType> (1), maxCentreDelayMs, newDelayMs);
    }

    void setFeedback (SampleType newFeedback)
    {
        feedback = newFeedback;
        update();
    }

    void setMix (SampleType newMix)
    {
        mix = newMix;
        update();
    }

    // Allocates: call before processing, never on the audio thread.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        jassert (spec.sampleRate > 0 && spec.numChannels > 0);

        sampleRate = spec.sampleRate;

        const auto maxPossibleDelay = std::ceil ((maximumDelayModulation * maxDepth * oscVolumeMultiplier + maxCentreDelayMs)
                                                 * sampleRate / millisecondsPerSecond);
        lineLength = juce::jmax (4, static_cast<int> (maxPossibleDelay) + 1);
        lines.setSize (static_cast<int> (spec.numChannels), 2 * lineLength, false, false, true);
        linePositions.assign (spec.numChannels, 0);

        blendSampleRate = spec.sampleRate;
        updateBlend();
        resetBlend();

        feedbackVolume.resize (spec.numChannels);
        lastOutput.resize (spec.numChannels);

        lfoSampleRate = static_cast<SampleType> (spec.sampleRate);
        lfoGlideFrom (lfoSampleRate);

        const auto maximumBlockSize = static_cast<size_t> (spec.maximumBlockSize);
        delayWhole.resize (maximumBlockSize);
        delayFraction.resize (maximumBlockSize);
        wetGain.resize (maximumBlockSize);
        dryGain.resize (maximumBlockSize);
        feedbackGain.resize (maximumBlockSize);
        lfoHz.resize (maximumBlockSize);
        lfoSine.resize (maximumBlockSize);
        depthGain.resize (maximumBlockSize);

        update();
        reset();
    }

    void reset()
    {
        std::fill (lastOutput.begin(), lastOutput.end(), static_cast<SampleType> (0));

        std::fill (linePositions.begin(), linePositions.end(), 0);
        lines.clear();

        lfoGlideFrom (lfoSampleRate);
        resetBlend();

        oscVolume.reset (sampleRate, glideSeconds);

        for (auto& volume : feedbackVolume)
            volume.reset (sampleRate, glideSeconds);
    }

    // audio thread: the first `numChannels` channels of the buffer, in place;
    // every input sample is shown to `inputWatch`. No more samples than the
    // prepared block size, no more channels than prepared.
    void process (juce::AudioBuffer<SampleType>& buffer,
                  int numChannels,
                  tarnwell::NonFiniteWatch<SampleType>& inputWatch) noexcept
    {
        const auto numSamples = buffer.getNumSamples();

        jassert (static_cast<size_t> (numSamples) <= delayWhole.size());
        jassert (static_cast<size_t> (numChannels) <= lastOutput.size());

        computeDelaysAndBlend (numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            processChannel (buffer.getWritePointer (channel), channel, numSamples, inputWatch);
    }

private:
    // The LFO, scaled to a delay in samples, split into whole samples and a
    // fraction as the linear-interpolating delay line does, and the blend's
    // gains: the same for every channel. The sines come first, in a loop of
    // their own; the arithmetic after them has no call in its way.
    void computeDelaysAndBlend (int numSamples) noexcept
    {
        constexpr auto pi = juce::MathConstants<SampleType>::pi;
        const auto baseIncrement = juce::MathConstants<SampleType>::twoPi / lfoSampleRate;
        auto phase = lfoPhase;

        takeGains (lfoFrequency, lfoHz, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto increment = baseIncrement * lfoHz[(size_t) i];
            lfoSine[(size_t) i] = static_cast<SampleType> (0) + std::sin (phase.advance (increment) - pi);
        }

        lfoPhase = phase;

        takeGains (oscVolume, depthGain, numSamples);
        takeGains (wetVolume, wetGain, numSamples);
        takeGains (dryVolume, dryGain, numSamples);

        const auto longestDelay = static_cast<SampleType> (lineLength - 1);
        const auto rateHz = sampleRate;
        const auto centre = centreDelay;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto modulation = lfoSine[(size_t) i] * depthGain[(size_t) i];
            const auto delayMs = juce::jmax (static_cast<SampleType> (1), maximumDelayModulation * modulation + centre);
            const auto delayInSamples = juce::jlimit (static_cast<SampleType> (0), longestDelay,
                                                      static_cast<SampleType> (delayMs * rateHz / millisecondsPerSecond));

            // Never negative here, so truncation is the floor.
            const auto whole = static_cast<int> (delayInSamples);
            delayWhole[(size_t) i] = whole;
            delayFraction[(size_t) i] = delayInSamples - static_cast<SampleType> (whole);
        }
    }

    // The smoother's next values, one per sample, as getNextValue gives them.
    static void takeGains (Smoothed& smoother, std::vector<SampleType>& gains, int numSamples) noexcept
    {
        if (smoother.isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                gains[(size_t) i] = smoother.getNextValue();
        else
            std::fill_n (gains.begin(), numSamples, smoother.getTargetValue());
    }

    // Write, read back with linear interpolation, step the position down;
    // the delayed sample feeds back and meets the dry one in the blend.
    // Locals (position, feedback, watch) stay in registers through the loop.
    void processChannel (SampleType* samples,
                         int channel,
                         int numSamples,
                         tarnwell::NonFiniteWatch<SampleType>& inputWatch) noexcept
    {
        takeGains (feedbackVolume[(size_t) channel], feedbackGain, numSamples);

        auto* line = lines.getWritePointer (channel);
        auto fedBack = lastOutput[(size_t) channel];
        auto position = linePositions[(size_t) channel];
        auto watch = inputWatch;
        const auto length = lineLength;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto input = samples[i];
            watch.watch (input);
            line[position] = line[position + length] = input - fedBack;

            const auto index1 = position + delayWhole[(size_t) i];
            const auto value1 = line[index1];
            const auto value2 = line[index1 + 1];
            const auto delayed = value1 + delayFraction[(size_t) i] * (value2 - value1);

            position = (position == 0 ? length : position) - 1;
            fedBack = delayed * feedbackGain[(size_t) i];
            samples[i] = delayed * wetGain[(size_t) i] + input * dryGain[(size_t) i];
        }

        lastOutput[(size_t) channel] = fedBack;
        linePositions[(size_t) channel] = position;
        inputWatch = watch;
    }

    void update()
    {
        lfoFrequency.setTargetValue (rate);
        oscVolume.setTargetValue (depth * oscVolumeMultiplier);
        blendMix = juce::jlimit (static_cast<SampleType> (0), static_cast<SampleType> (1), mix);
        updateBlend();

        for (auto& volume : feedbackVolume)
            volume.setTargetValue (feedback);
    }

    // The linear dry/wet rule.
    void updateBlend()
    {
        dryVolume.setTargetValue (static_cast<SampleType> (1) - blendMix);
        wetVolume.setTargetValue (blendMix);
    }

    void resetBlend()
    {
        dryVolume.reset (blendSampleRate, glideSeconds);
        wetVolume.reset (blendSampleRate, glideSeconds);
    }

    void lfoGlideFrom (SampleType lfoRate)
    {
        lfoPhase.reset();

        if (lfoRate > 0)
            lfoFrequency.reset (lfoRate, glideSeconds);
    }

    // The LFO: a sine of a phase that runs from -pi to pi.
    juce::dsp::Phase<SampleType> lfoPhase;
    Smoothed lfoFrequency { lfoStartHz };
    SampleType lfoSampleRate = static_cast<SampleType> (48000);

    // One delay line per channel; all are written and read at the same
    // position. Each holds its lineLength samples twice over, one copy after
    // the other, so a read up to lineLength - 1 samples back never wraps.
    juce::AudioBuffer<SampleType> lines;
    std::vector<int> linePositions;
    int lineLength = 4;

    Smoothed oscVolume;
    std::vector<Smoothed> feedbackVolume = std::vector<Smoothed> (2);
    std::vector<SampleType> lastOutput = std::vector<SampleType> (2);

    // The chorus's own blend of its input and the delayed signal.
    Smoothed dryVolume, wetVolume;
    SampleType blendMix = static_cast<SampleType> (1);
    double blendSampleRate = 44100.0;

    // Per sample of the block, shared by the channels.
    std::vector<int> delayWhole;
    std::vector<SampleType> lfoHz, lfoSine, depthGain, delayFraction, wetGain, dryGain, feedbackGain;

    // JUCE's chorus's start values and limits.
    double sampleRate = 44100.0;
    SampleType rate = 1, depth = static_cast<SampleType> (0.25), feedback = 0, mix = static_cast<SampleType> (0.5),
               centreDelay = 7;

    // JUCE's glide time for every setting, and its oscillator's start frequency.
    static constexpr double glideSeconds = 0.05, millisecondsPerSecond = 1000.0;
    static constexpr SampleType lfoStartHz = 440;

    static constexpr SampleType maxDepth = 1, maxCentreDelayMs = 100, oscVolumeMultiplier = static_cast<SampleType> (0.5),
                                maximumDelayModulation = 20;
};
