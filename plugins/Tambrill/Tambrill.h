#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The slicer's note divisions and the arithmetic that turns one into a
// length in samples.
namespace tambrill
{
constexpr int numDivisions = 20;
constexpr int defaultDivisionIndex = 10; // "1/8"

// Quarter notes per division, by the "time" index; a bar is always four.
constexpr std::array<float, numDivisions> divisionQuarterNotes {
    1.0f / 24.0f, 1.0f / 16.0f, 3.0f / 32.0f, // 1/64 T, 1/64, 1/64 D
    1.0f / 12.0f, 1.0f / 8.0f, 3.0f / 16.0f,  // 1/32 T, 1/32, 1/32 D
    1.0f / 6.0f, 1.0f / 4.0f, 3.0f / 8.0f,    // 1/16 T, 1/16, 1/16 D
    1.0f / 3.0f, 1.0f / 2.0f, 3.0f / 4.0f,    // 1/8 T, 1/8, 1/8 D
    2.0f / 3.0f, 1.0f, 3.0f / 2.0f,           // 1/4 T, 1/4, 1/4 D
    4.0f / 3.0f, 2.0f, 3.0f,                  // 1/2 T, 1/2, 1/2 D
    4.0f, 8.0f                                // 1 BAR, 2 BARS
};

// The twenty division names in table order: the choices of "time" and the
// texts of the editor's division label.
juce::StringArray divisionNames();

// Truncation toward zero that saturates: above the largest int gives the
// largest int, below the smallest the smallest, not-a-number gives 0.
int truncateToInt (float value) noexcept;

// (60 / bpm) x quarter notes x sample rate in single precision, in that
// order, truncated: a tempo of 0 gives the largest int.
int samplesPerDivision (float bpm, float quarterNotes, float sampleRate) noexcept;
} // namespace tambrill
