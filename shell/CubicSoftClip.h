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

// The same soft clip in two halves, for loops over a block:
// cubicSoftClipOfClamped (clampToUnit (x)) is cubicSoftClip (x), bit for bit.
// A loop over each half vectorises, one loop over both does not (the
// compiler branches on the clamped ends instead), so block code clamps in
// one pass and finishes the clip in the next.
inline float clampToUnit (float sample) noexcept
{
    return juce::jlimit (-1.0f, 1.0f, sample);
}

inline float cubicSoftClipOfClamped (float clamped) noexcept
{
    const auto x = static_cast<double> (clamped);
    const auto y = static_cast<float> (1.5 * x - 0.5 * x * x * x);
    return juce::jlimit (-1.0f, 1.0f, y);
}

// cubicSoftClip over a block, in place.
inline void cubicSoftClip (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = clampToUnit (samples[i]);

    for (int i = 0; i < numSamples; ++i)
        samples[i] = cubicSoftClipOfClamped (samples[i]);
}
} // namespace tarnwell
