/*
 * Text rules for float parameters, plus the factories that attach them. Values print with exactly
 * two fixed decimals, and magnitudes under 0.005 print as "0"; typed text reads as its leading
 * number, with NaN turned into 0. formatFixed builds the digits from a rounded int64 and falls
 * back to JUCE's own formatting where that cannot work.
 */
#include "shell/ParameterText.h"

#include <cmath>

namespace tarnwell
{
namespace
{
constexpr double zeroTextBelow = 0.005;
constexpr int textDecimals = 2;
} // namespace

juce::String formatFixed (double value, int decimals)
{
    const auto scale = std::pow (10.0, decimals);
    const auto scaled = std::abs (value) * scale + 0.5;

    // Keeping the scaled value below 1e15, under 2^53, means a double still holds each whole
    // number exactly, so the int64 digits are exact.
    if (decimals <= 0 || ! std::isfinite (scaled) || scaled >= 1.0e15)
        return juce::String (value, decimals);

    const auto digits = static_cast<juce::int64> (scaled);
    const auto whole = digits / static_cast<juce::int64> (scale);
    // With 2.0625 at 2 decimals, the digits are 206, so the whole part is 2 and the fraction 6,
    // which is padded to "06" for "2.06".
    const auto fraction = digits % static_cast<juce::int64> (scale);

    // The sign is dropped when everything rounds to zero: -0.04 at 1 decimal gives digits 0, so
    // the text is "0.0", not "-0.0".
    return (value < 0.0 && digits != 0 ? "-" : "") + juce::String (whole) + "."
           + juce::String (fraction).paddedLeft ('0', decimals);
}

juce::String parameterValueToText (float value, int)
{
    // Without this rule, -0.003 would print as "0.00"; here it prints as "0".
    if (std::abs (static_cast<double> (value)) < zeroTextBelow)
        return "0";

    // For example, 1.5 prints as "1.50" because the decimals are fixed.
    return formatFixed (static_cast<double> (value), textDecimals);
}

float parameterTextToValue (const juce::String& text)
{
    // The exact text "0" returns at once, so the "0" printed for tiny values reads back as exactly
    // zero.
    if (text == "0")
        return 0.0f;

    // A text such as "nan" reads as not-a-number, which the parameter's range
    // would pass on to the signal path; it reads as 0 like any other non-number.
    const auto value = static_cast<float> (text.getDoubleValue());
    return std::isnan (value) ? 0.0f : value;
}

std::unique_ptr<juce::AudioParameterFloat> makeTextRuleParameter (const juce::String& id,
                                                                  const juce::String& name,
                                                                  float minimum,
                                                                  float maximum,
                                                                  float defaultValue,
                                                                  float interval)
{
    // It is the plain float factory, given both text rules above.
    return makeFloatParameter (id, name, minimum, maximum, defaultValue, parameterValueToText, parameterTextToValue, interval);
}

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id,
                                                               const juce::String& name,
                                                               float minimum,
                                                               float maximum,
                                                               float defaultValue,
                                                               ValueToText valueToText,
                                                               TextToValue textToValue,
                                                               float interval)
{
    // The unit label is empty and the category is generic; each function pointer is wrapped in the
    // std::function the parameter's constructor expects.
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 },
        name,
        juce::NormalisableRange<float> (minimum, maximum, interval, 1.0f),
        defaultValue,
        juce::String(),
        juce::AudioProcessorParameter::genericParameter,
        std::function<juce::String (float, int)> (valueToText),
        std::function<float (const juce::String&)> (textToValue));
}
} // namespace tarnwell
