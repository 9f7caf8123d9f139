#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The pitch corrector's signal path.
//
// The note flags and the ramp reset are written by whichever thread changes a
// parameter (and by the editor on the message thread) and read by the audio
// thread once per block, hence atomics.
template <typename SampleType>
class CantrevoAutoPitch
{
public:
    static constexpr int numPitchClasses = 12;

    CantrevoAutoPitch() noexcept
    {
        for (auto& flag : noteFlags)
            flag.store (1.0f, std::memory_order_relaxed);
    }

    // A pitch class is enabled when its flag is above 0.5.
    std::array<std::atomic<float>, numPitchClasses> noteFlags;

    void setNoteFlag (int pitchClass, bool enabled) noexcept
    {
        if (juce::isPositiveAndBelow (pitchClass, numPitchClasses))
            noteFlags[(size_t) pitchClass].store (enabled ? 1.0f : 0.0f, std::memory_order_relaxed);
    }

    bool isNoteEnabled (int pitchClass) const noexcept
    {
        return juce::isPositiveAndBelow (pitchClass, numPitchClasses)
               && noteFlags[(size_t) pitchClass].load (std::memory_order_relaxed) > 0.5f;
    }

    void prepare (double newSampleRate) { sampleRate = static_cast<SampleType> (newSampleRate); }

    // audio thread: no allocation
    void process (juce::AudioBuffer<SampleType>&) noexcept {}

    SampleType sampleRate = static_cast<SampleType> (44100);
};
