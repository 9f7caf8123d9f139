/*
 * Defines the IDs and names of the three parameters, and converts freq between hertz and text both
 * ways. Hertz are written as kilohertz with two decimals, and typed text is read back into hertz
 * according to its unit suffix.
 */
#include "Parameters.h"

#include <cmath>

const juce::String airID = "air";
const juce::String airName = "air";
const juce::String freqID = "freq";
const juce::String freqName = "Freq";
const juce::String gainID = "gain";
const juce::String gainName = "Gain";

namespace
{
constexpr float hertzPerKilohertz = 1000.0f;
constexpr int frequencyTextDecimals = 2;
} // namespace

juce::String frequencyValueToText (float hertz, int)
{
    return juce::String (static_cast<double> (hertz / hertzPerKilohertz), frequencyTextDecimals) + " kHz";
}

float frequencyTextToValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    auto number = trimmed;
    auto scale = 1.0; // hertz per unit of the text

    // The kHz test comes first because every text ending in kHz also ends in Hz. "12kHz" drops
    // three characters, reads 12 and becomes 12000.
    if (trimmed.endsWithIgnoreCase ("khz"))
    {
        number = trimmed.dropLastCharacters (3);
        scale = static_cast<double> (hertzPerKilohertz);
    }
    else if (trimmed.endsWithIgnoreCase ("hz"))
    {
        number = trimmed.dropLastCharacters (2);
    }

    const auto value = static_cast<float> (number.getDoubleValue() * scale);
    return std::isnan (value) ? 0.0f : value;
}
