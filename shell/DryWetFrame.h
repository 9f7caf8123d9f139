#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "shell/CubicSoftClip.h"
#include "shell/DecibelGain.h"

#include <atomic>

namespace tarnwell
{
// The frame around an effect's wet path: an input trim with the cubic soft
// clip, a dry and a wet copy of the trimmed block, then a blend of the two by
// the mix, and an output trim (with an optional fixed gain after it) and the
// soft clip. The mix and the trims are read once at the start of each stage,
// so a change made on another thread lands at the next block; within a block
// every sample sees the same values. The copies are sized in prepare, so the
// audio thread allocates nothing.
template <typename SampleType>
class DryWetFrame
{
public:
    void prepare (int numChannels, int maximumBlockSize)
    {
        preparedChannels = juce::jmax (0, numChannels);
        preparedBlockSize = juce::jmax (0, maximumBlockSize);
        dryCopy.setSize (juce::jmax (1, preparedChannels), preparedBlockSize);
        wetCopy.setSize (juce::jmax (1, preparedChannels), preparedBlockSize);
    }

    int getPreparedChannels() const noexcept { return preparedChannels; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    // audio thread: the input stage, then both copies. Returns the number of
    // channels taken (no more than were prepared), 0 when there is nothing to
    // process. The block must not be longer than the prepared block size.
    int begin (juce::AudioBuffer<SampleType>& buffer, const std::atomic<SampleType>& inputGainDb) noexcept
    {
        const auto numChannels = juce::jmin (buffer.getNumChannels(), preparedChannels);
        const auto numSamples = buffer.getNumSamples();

        jassert (numSamples <= preparedBlockSize);

        if (numChannels <= 0 || numSamples <= 0)
            return 0;

        const auto gain = inputGain (inputGainDb.load (std::memory_order_relaxed));

        dryCopy.setSize (numChannels, numSamples, false, false, true);
        wetCopy.setSize (numChannels, numSamples, false, false, true);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);
            auto* dry = dryCopy.getWritePointer (channel);
            auto* wet = wetCopy.getWritePointer (channel);

            // The soft clip in its two halves, one loop each, so both vectorise.
            for (int i = 0; i < numSamples; ++i)
                samples[i] = clampToUnit (gain * samples[i]);

            for (int i = 0; i < numSamples; ++i)
                samples[i] = dry[i] = wet[i] = cubicSoftClipOfClamped (samples[i]);
        }

        return numChannels;
    }

    // The copy the effect works on between begin and finish.
    juce::AudioBuffer<SampleType>& wet() noexcept { return wetCopy; }

    // audio thread: the blend into the buffer, then the output stage:
    // blend x trim x fixedGain into the soft clip.
    void finish (juce::AudioBuffer<SampleType>& buffer,
                 const std::atomic<float>& mixPercent,
                 const std::atomic<SampleType>& outputGainDb,
                 SampleType fixedGain = SampleType (1)) noexcept
    {
        const auto numChannels = wetCopy.getNumChannels();
        const auto numSamples = wetCopy.getNumSamples();
        const auto m = mixPercent.load (std::memory_order_relaxed) / 100.0f;
        const auto gain = outputGain (outputGainDb.load (std::memory_order_relaxed));

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* out = buffer.getWritePointer (channel);
            const auto* dry = dryCopy.getReadPointer (channel);
            const auto* wet = wetCopy.getReadPointer (channel);

            for (int i = 0; i < numSamples; ++i)
                out[i] = clampToUnit (gain * ((1.0f - m) * dry[i] + m * wet[i]) * fixedGain);

            for (int i = 0; i < numSamples; ++i)
                out[i] = cubicSoftClipOfClamped (out[i]);
        }
    }

private:
    int preparedChannels = 0;
    int preparedBlockSize = 0;
    juce::AudioBuffer<SampleType> dryCopy;
    juce::AudioBuffer<SampleType> wetCopy;
    CachedDecibelGain inputGain;
    CachedDecibelGain outputGain;
};

// A host that passes more samples than it prepared for gets them in
// prepared-size pieces: process (piece) for each, in order. Nothing is done
// before a positive prepared size.
template <typename SampleType, typename Process>
void processInPreparedPieces (juce::AudioBuffer<SampleType>& buffer, int preparedBlockSize, Process&& process)
{
    if (preparedBlockSize <= 0)
        return;

    for (int start = 0; start < buffer.getNumSamples(); start += preparedBlockSize)
    {
        const auto length = juce::jmin (preparedBlockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<SampleType> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        process (piece);
    }
}
} // namespace tarnwell
