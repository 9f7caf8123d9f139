/*
 * Builds the division names and turns a tempo and a division into a whole sample count, with a
 * float-to-int step that saturates instead of converting out of range.
 */
#include "Tambrill.h"

#include <cmath>
#include <limits>

namespace tambrill
{
juce::StringArray divisionNames()
{
    return { "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D", "1/16 T", "1/16", "1/16 D", "1/8 T",
             "1/8",    "1/8 D", "1/4 T", "1/4",    "1/4 D", "1/2 T", "1/2",    "1/2 D",  "1 BAR", "2 BARS" };
}

int truncateToInt (float value) noexcept
{
    // 2^31 is the first float above the largest int.
    constexpr auto limit = 2147483648.0f;

    // Checked first: every comparison with not-a-number is false, so a NaN would pass both limits
    // below.
    if (std::isnan (value))
        return 0;

    if (value >= limit)
        return std::numeric_limits<int>::max();

    if (value < -limit)
        return std::numeric_limits<int>::min();

    return static_cast<int> (value);
}

int samplesPerDivision (float bpm, float quarterNotes, float sampleRate) noexcept
{
    const auto secondsPerBeat = 60.0f / bpm;
    // At 120 bpm, a 1/8 (0.5 quarter notes) and 44100 Hz give 0.5 x 0.5 x 44100 = 11025 samples.
    const auto samples = secondsPerBeat * quarterNotes * sampleRate;
    return truncateToInt (samples);
}
} // namespace tambrill
