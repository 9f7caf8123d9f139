#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tarnwell
{
// 10^(dB / 20) above -100 dB, else 0, in the precision it is given.
template <typename FloatType>
FloatType decibelGain (FloatType decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels);
}

// The same gain for a value read afresh every sample, computed again only
// when the value has changed.
class CachedDecibelGain
{
public:
    float operator() (float decibels) noexcept
    {
        if (decibels != lastDecibels)
        {
            lastDecibels = decibels;
            lastGain = decibelGain (decibels);
        }

        return lastGain;
    }

private:
    float lastDecibels = 0.0f;
    float lastGain = 1.0f;
};
} // namespace tarnwell
