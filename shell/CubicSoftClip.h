#pragma once

#include <juce_core/juce_core.h>

namespace tarnwell
{
// Clamp, y = 1.5x - 0.5x^3 in double precision, clamp again.
inline float cubicSoftClip (float sample) noexcept
{
    const auto x = static_cast<double> (juce::jlimit (-1.0f, 1.0f, sample));
    const auto y = static_cast<float> (1.5 * x - 0.5 * x * x * x);
    return juce::jlimit (-1.0f, 1.0f, y);
}
} // namespace tarnwell
