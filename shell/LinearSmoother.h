#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwell
{
// juce::SmoothedValue in linear mode that keeps its ramp when a new target is
// within float rounding of the current one (the smallest normal float apart,
// or one epsilon relative to the larger), as JUCE does from 7.0.12 on; older
// releases restart the ramp unless the two are exactly equal.
template <typename FloatType>
class LinearSmoother : public juce::SmoothedValue<FloatType, juce::ValueSmoothingTypes::Linear>
{
public:
    void setTargetValue (FloatType newValue) noexcept
    {
        const auto current = this->getTargetValue();
        const auto difference = std::abs (newValue - current);
        const auto larger = std::max (std::abs (newValue), std::abs (current));

        if (difference <= std::numeric_limits<FloatType>::min()
            || difference <= std::numeric_limits<FloatType>::epsilon() * larger)
            return;

        juce::SmoothedValue<FloatType, juce::ValueSmoothingTypes::Linear>::setTargetValue (newValue);
    }
};
} // namespace tarnwell
