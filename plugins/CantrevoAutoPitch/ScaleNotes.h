#pragma once

#include <array>
#include <vector>

// The key and scale presets of the note keys: which pitch classes (C = 0 ...
// B = 11) a scale enables on a key.
namespace scale_notes
{
constexpr int numPitchClasses = 12;

// Semitones above the key, ascending, for each scale index in the order of
// the processor's scale names ("Major" ... "Dim H-W").
inline const std::vector<std::vector<int>> scaleIntervals {
    { 0, 2, 4, 5, 7, 9, 11 },                 // Major
    { 0, 2, 3, 5, 7, 8, 10 },                 // Minor
    { 0, 2, 3, 5, 7, 8, 11 },                 // Harm Minor
    { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, // Chromatic
    { 0, 2, 4, 7, 9 },                        // Maj Pentatonic
    { 0, 3, 5, 7, 10 },                       // Min Pentatonic
    { 0, 2, 3, 4, 7, 9 },                     // Maj Blues
    { 0, 3, 5, 6, 7, 10 },                    // Min Blues
    { 0, 2, 4, 6, 8, 10 },                    // Whole Tone
    { 0, 2, 4, 5, 7, 9, 11 },                 // Ionian
    { 0, 2, 3, 5, 7, 9, 10 },                 // Dorian
    { 0, 1, 3, 5, 7, 8, 10 },                 // Phrygian
    { 0, 2, 4, 6, 7, 9, 11 },                 // Lydian
    { 0, 2, 4, 5, 7, 9, 10 },                 // Mixolydian
    { 0, 2, 3, 5, 7, 8, 10 },                 // Aeolian
    { 0, 1, 3, 5, 6, 8, 10 },                 // Locrian
    { 0, 2, 3, 5, 6, 8, 9, 11 },              // Dim W-H
    { 0, 1, 3, 4, 6, 7, 9, 10 },              // Dim H-W
};

// The pitch classes of scale `scale` on `key`, element k true when pitch class
// k is in it. Both come as the knobs give them: the key as a float, the scale
// index truncated toward zero; an index outside the table enables nothing.
inline std::array<bool, numPitchClasses> notesOf (float key, int scale)
{
    std::array<bool, numPitchClasses> on {};

    if (scale < 0 || scale >= (int) scaleIntervals.size())
        return on;

    for (const auto interval : scaleIntervals[(size_t) scale])
    {
        // Key and interval are each below 12: one octave down at most.
        auto note = (int) ((float) interval + key);

        if (note >= numPitchClasses)
            note -= numPitchClasses;

        if (note >= 0 && note < numPitchClasses)
            on[(size_t) note] = true;
    }

    return on;
}
} // namespace scale_notes
