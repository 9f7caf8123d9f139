#pragma once

#include "Tambrill.h"

// A linear fade from one value to another, one step per call, over
// fadeSeconds at sampleRate.
struct CrossFader
{
    float sampleRate = 44100.0f;
    float fadeSeconds = 0.01f;
    int fadePosition = 0;
    bool fadeFinished = false;

    void reset() noexcept
    {
        fadePosition = 0;
        fadeFinished = false;
    }

    // The first call gives `from`; call k + 1 gives the value k / L of the
    // way to `to`; from call L + 1 on, `to` itself.
    float process (float from, float to) noexcept
    {
        if (fadeFinished)
            return to;

        const auto length = tambrill::truncateToInt (sampleRate * fadeSeconds);

        if (fadePosition < length)
        {
            const auto g = static_cast<float> (fadePosition) / static_cast<float> (length);
            ++fadePosition;
            return from * (1.0f - g) + to * g;
        }

        fadeFinished = true;
        return to;
    }
};
