#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

namespace tarnwell
{
// 10^(dB / 20) above -100 dB, else 0, in the precision it is given.
template <typename FloatType>
FloatType decibelGain (FloatType decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels);
}

// function (value) for a value read afresh every sample, computed again only
// when the value has changed (compared bit for bit, so that a NaN held still
// is not computed again either): a value that is not moving costs nothing.
template <auto function>
class LastResult
{
public:
    using Result = decltype (function (0.0f));

    Result operator() (float value) noexcept
    {
        if (! known || std::memcmp (&value, &lastValue, sizeof value) != 0)
        {
            lastValue = value;
            lastResult = function (value);
            known = true;
        }

        return lastResult;
    }

private:
    bool known = false;
    float lastValue = 0.0f;
    Result lastResult {};
};

// The same gain for a value read afresh every sample.
using CachedDecibelGain = LastResult<decibelGain<float>>;
} // namespace tarnwell
