/*
 * Checks the seven embedded gain-curve tables twice: first as raw bytes, by reading the WAV header
 * fields at fixed offsets with little-endian helpers, then as decoded by a freshly built
 * processor. Each decoded table is matched against the profile with the same index in `profiles`.
 * `valueAt` reads the curve between samples, `firstAtLeast` finds where a level is first reached,
 * and those positions are compared as fractions of the table length. The shape checks then use
 * those positions to split the curve into a fall, a rise, a hold and a final fall.
 */
#include "GainCurveTables.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A table has 44,100 frames, which matches the data chunk: 176,400 bytes at 4 bytes per stereo
// 16-bit frame.
constexpr int tableLength = 44100;

// One row of the curves' profile: positions are fractions of the table.
struct Profile
{
    const char* name;
    // halfAt and fullAt are the first positions at or above 0.5 and 0.99. fullUntil is the last
    // position of the run at or above 0.99 that starts at fullAt. at0995 is the interpolated value
    // at 0.995.
    float first, minimum, minimumAt, halfAt, fullAt, fullUntil, at0995, last;
    float values[14]; // at the fractions below, to 2 decimals
};

// The points are dense near the end, where every curve falls back toward its starting value.
const float fractions[14] = { 0.0f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.99f, 0.9925f, 0.995f, 0.9975f, 0.999f };

const Profile profiles[] = {
    { "Classic", 0.392f, 0.000f, 0.014f, 0.311f, 0.465f, 0.9925f, 0.79f, 0.394f,
      { 0.39f, 0.00f, 0.00f, 0.00f, 0.00f, 0.07f, 0.44f, 0.90f, 1.00f, 1.00f, 1.00f, 0.79f, 0.59f, 0.47f } },
    { "Punch", 0.130f, 0.018f, 0.081f, 0.223f, 0.422f, 0.9901f, 0.54f, 0.131f,
      { 0.13f, 0.08f, 0.07f, 0.04f, 0.03f, 0.40f, 0.79f, 0.98f, 1.00f, 1.00f, 0.77f, 0.54f, 0.31f, 0.18f } },
    { "Quick", 0.137f, 0.013f, 0.058f, 0.192f, 0.414f, 0.9951f, 1.00f, 0.139f,
      { 0.14f, 0.07f, 0.06f, 0.02f, 0.13f, 0.53f, 0.84f, 0.98f, 1.00f, 1.00f, 1.00f, 1.00f, 0.54f, 0.27f } },
    { "Short", 0.070f, 0.000f, 0.019f, 0.178f, 0.369f, 0.9950f, 1.00f, 0.071f,
      { 0.07f, 0.00f, 0.00f, 0.01f, 0.08f, 0.64f, 0.94f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.50f, 0.20f } },
    { "Shorter", 0.066f, 0.007f, 0.008f, 0.105f, 0.225f, 0.9950f, 1.00f, 0.067f,
      { 0.07f, 0.01f, 0.01f, 0.05f, 0.40f, 0.97f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.50f, 0.20f } },
    { "Tight", 0.244f, 0.000f, 0.048f, 0.318f, 0.568f, 0.9925f, 0.74f, 0.246f,
      { 0.24f, 0.02f, 0.00f, 0.00f, 0.00f, 0.05f, 0.36f, 0.86f, 0.96f, 1.00f, 0.99f, 0.74f, 0.49f, 0.34f } },
    { "Tighter", 0.062f, 0.000f, 0.019f, 0.311f, 0.424f, 0.9925f, 0.66f, 0.063f,
      { 0.06f, 0.00f, 0.00f, 0.00f, 0.00f, 0.01f, 0.36f, 0.97f, 1.00f, 1.00f, 0.99f, 0.66f, 0.33f, 0.13f } },
};

// Half a unit of the figure's last decimal, and one table sample for positions.
constexpr float half2 = 0.005f, half3 = 0.0005f, half4 = 0.00005f;
// Positions are whole samples divided by tableLength, so each position tolerance is widened by one
// sample, about 0.0000227.
constexpr float oneSample = 1.0f / tableLength;

// The curve between samples, as the audio path reads it.
float valueAt (const float* curve, float fraction)
{
    // For 0.995, position is 43,879.5, so i0 is 43,879 and f is 0.5. The result is then the mean
    // of samples 43,879 and 43,880.
    const auto position = fraction * tableLength;
    const auto i0 = (int) position;
    const auto f = position - (float) i0;
    // jmin keeps the neighbour index at the last sample when i0 is the final index.
    return (1.0f - f) * curve[i0] + f * curve[juce::jmin (i0 + 1, tableLength - 1)];
}

int firstAtLeast (const float* curve, float level)
{
    for (int i = 0; i < tableLength; ++i)
        if (curve[i] >= level)
            return i;

    // A curve that never reaches the level gives -1.
    return -1;
}

// The top byte is cast to unsigned before shifting, so it is not shifted into the sign bit of an
// int.
std::uint32_t u32 (const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((std::uint32_t) p[3] << 24); }
std::uint16_t u16 (const unsigned char* p) { return (std::uint16_t) (p[0] | (p[1] << 8)); }
} // namespace

// Every embedded table is a 16-bit stereo 44.1 kHz WAV file with a JUNK
// chunk before its format, 176,480 bytes.
TEST (QuilletGainCurves, resourcesHaveTheirLayout)
{
    const std::pair<const unsigned char*, int> resources[] = {
        { BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size },
        { BinaryData::temp_binary_data_5, BinaryData::temp_binary_data_5Size },
        { BinaryData::temp_binary_data_6, BinaryData::temp_binary_data_6Size },
        { BinaryData::temp_binary_data_7, BinaryData::temp_binary_data_7Size },
        { BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size },
        { BinaryData::temp_binary_data_9, BinaryData::temp_binary_data_9Size },
        { BinaryData::temp_binary_data_10, BinaryData::temp_binary_data_10Size },
    };

    for (const auto& [bytes, size] : resources)
    {
        // ASSERT ends the test on a wrong size, before the fixed offsets below are read from a
        // short buffer.
        ASSERT_EQ (size, 176480);
        EXPECT_EQ (std::memcmp (bytes, "RIFF", 4), 0);
        // The RIFF size excludes its own 8-byte header: 176,480 - 8 = 176,472.
        EXPECT_EQ (u32 (bytes + 4), 176472u);
        EXPECT_EQ (std::memcmp (bytes + 8, "WAVEJUNK", 8), 0);
        // The JUNK data runs from byte 20 for 28 bytes, so "fmt " begins at byte 48.
        EXPECT_EQ (u32 (bytes + 16), 28u);
        EXPECT_EQ (std::memcmp (bytes + 48, "fmt ", 4), 0);
        EXPECT_EQ (u32 (bytes + 52), 16u);
        EXPECT_EQ (u16 (bytes + 56), 1);      // PCM
        EXPECT_EQ (u16 (bytes + 58), 2);      // channels
        EXPECT_EQ (u32 (bytes + 60), 44100u); // frames per second
        // The byte rate is 44,100 × 2 channels × 2 bytes = 176,400. The block align is 4, and data
        // begins at 80, so 80 + 176,400 reaches the full 176,480.
        EXPECT_EQ (u32 (bytes + 64), 176400u);
        EXPECT_EQ (u16 (bytes + 68), 4);
        EXPECT_EQ (u16 (bytes + 70), 16);
        EXPECT_EQ (std::memcmp (bytes + 72, "data", 4), 0);
        EXPECT_EQ (u32 (bytes + 76), 176400u);
    }
}

// Decoded through the format manager, each table has two identical
// channels of 44,100 samples in [0, 1) and follows its profile.
TEST (QuilletGainCurves, everyTableFollowsItsProfile)
{
    // Building the processor is enough to fill dsp.envelopeTables; no prepareToPlay is needed
    // here.
    TWPluginAudioProcessor processor;

    for (size_t shape = 0; shape < std::size (profiles); ++shape)
    {
        const auto& p = profiles[shape];
        SCOPED_TRACE (p.name);
        // The profile index doubles as the index into envelopeTables.
        const auto& table = processor.dsp.envelopeTables[shape];
        ASSERT_EQ (table.getNumChannels(), 2);
        ASSERT_EQ (table.getNumSamples(), tableLength);

        const auto* curve = table.getReadPointer (0);
        const auto* right = table.getReadPointer (1);

        for (int i = 0; i < tableLength; ++i)
        {
            // ASSERT stops at the first bad sample instead of reporting thousands.
            ASSERT_EQ (curve[i], right[i]) << i;
            ASSERT_GE (curve[i], 0.0f) << i;
            ASSERT_LT (curve[i], 1.0f) << i;
        }

        EXPECT_NEAR (curve[0], p.first, half3);
        EXPECT_NEAR (curve[tableLength - 1], p.last, half3);

        // min_element returns the earliest of equal minima.
        const auto minimumAt = (int) (std::min_element (curve, curve + tableLength) - curve);
        EXPECT_NEAR (curve[minimumAt], p.minimum, half3);
        EXPECT_NEAR ((float) minimumAt / tableLength, p.minimumAt, half3 + oneSample);

        const auto halfAt = firstAtLeast (curve, 0.5f);
        const auto fullAt = firstAtLeast (curve, 0.99f);
        auto fullUntil = fullAt;
        // The run ends at the last sample still at or above 0.99.
        while (fullUntil + 1 < tableLength && curve[fullUntil + 1] >= 0.99f)
            ++fullUntil;

        EXPECT_NEAR ((float) halfAt / tableLength, p.halfAt, half3 + oneSample);
        EXPECT_NEAR ((float) fullAt / tableLength, p.fullAt, half3 + oneSample);
        // fullUntil is given to four decimals, so it gets the tighter half4 margin.
        EXPECT_NEAR ((float) fullUntil / tableLength, p.fullUntil, half4 + oneSample);
        EXPECT_NEAR (valueAt (curve, 0.995f), p.at0995, half2);

        for (size_t k = 0; k < std::size (fractions); ++k)
            EXPECT_NEAR (valueAt (curve, fractions[k]), p.values[k], half2) << "at " << fractions[k];

        // Down to the minimum, up to full gain, held, and down again to the end.
        for (int i = 0; i < minimumAt; ++i)
            ASSERT_LE (curve[i + 1], curve[i]) << i;
        // Only the rise up to fullAt is checked here; the samples between fullAt and fullUntil are
        // checked by no ordering loop.
        for (int i = minimumAt; i < fullAt; ++i)
            ASSERT_GE (curve[i + 1], curve[i]) << i;
        for (int i = fullUntil; i + 1 < tableLength; ++i)
            ASSERT_LE (curve[i + 1], curve[i]) << i;
        // Once the hold ends, the curve never climbs back to 0.99.
        for (int i = fullUntil + 1; i < tableLength; ++i)
            ASSERT_LT (curve[i], 0.99f) << i;

        // The end joins the start without a step.
        EXPECT_NEAR (curve[tableLength - 1], curve[0], 0.003f);
    }
}
