/*
 * Tests the parameter text rules: parameterValueToText prints two decimals but a plain "0" for
 * anything that rounds to zero, formatFixed rounds half away from zero, parameterTextToValue reads
 * a leading number and yields 0 otherwise, and makeTextRuleParameter builds a parameter that
 * applies these rules while JUCE keeps the value in range.
 */
#include "shell/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwell;

TEST (ParameterText, valueToTextTable)
{
    // 0.005f is stored just below 0.005, so it prints "0"; the next float up lies past halfway and
    // prints "0.01".
    const auto nearestToFiveThousandths = 0.005f;
    const auto nextAbove = std::nextafter (nearestToFiveThousandths, 1.0f);

    const std::pair<float, const char*> cases[] = {
        { 0.6f, "0.60" },   { 100.0f, "100.00" }, { -24.0f, "-24.00" }, { 12.345f, "12.35" },
        { 0.125f, "0.13" }, { -0.125f, "-0.13" }, { 0.0049f, "0" },     { -0.0049f, "0" },
        { 0.0f, "0" },      { -0.0f, "0" },       { nearestToFiveThousandths, "0" },
        { nextAbove, "0.01" }, { 2.5f, "2.50" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (parameterValueToText (value, 100), text) << value;

    // The length limit doesn't shorten the text: six characters come back with a limit of 4.
    EXPECT_EQ (parameterValueToText (100.0f, 4), "100.00");
}

TEST (ParameterText, fixedDecimalsRoundHalfAwayFromZero)
{
    // A value rounding to zero drops its minus sign (-0.004 gives "0.00"); 0.125 and -7.25 are
    // exact halves, so they show the rounding direction plainly.
    const std::tuple<double, int, const char*> cases[] = {
        { 0.125, 2, "0.13" }, { -0.125, 2, "-0.13" }, { 2.5, 1, "2.5" }, { 0.05, 1, "0.1" },
        { -0.004, 2, "0.00" }, { 19999.99, 2, "19999.99" }, { 1.0, 3, "1.000" }, { -7.25, 1, "-7.3" },
    };

    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ (formatFixed (value, decimals), text) << value;
}

TEST (ParameterText, textToValueTable)
{
    // NaN text reads as 0; a leading space and a trailing unit are skipped, and "1e1" keeps its
    // exponent.
    const std::pair<const char*, float> cases[] = {
        { "0", 0.0f },     { "0.0", 0.0f },   { "abc", 0.0f }, { " 12.5", 12.5f }, { "7.5 Hz", 7.5f },
        { "-3", -3.0f },   { "1e1", 10.0f },  { "", 0.0f },    { "0.60", 0.6f },   { "+4", 4.0f },
        { "nan", 0.0f },   { "-nan dB", 0.0f },
    };

    for (const auto& [text, value] : cases)
        EXPECT_FLOAT_EQ (parameterTextToValue (text), value) << text;
}

TEST (ParameterText, parametersCarryTheRulesAndJuceLimitsTheResult)
{
    const auto owned = makeTextRuleParameter ("delay", "Delay", 10.0f, 50.0f, 20.0f);
    auto* parameter = owned.get();
    juce::RangedAudioParameter& asHostSeesIt = *parameter;

    EXPECT_EQ (parameter->paramID, "delay");
    EXPECT_EQ (parameter->getName (100), "Delay");
    EXPECT_EQ (parameter->getVersionHint(), 1);
    EXPECT_EQ (parameter->getLabel(), juce::String());
    EXPECT_FLOAT_EQ (parameter->range.interval, 0.01f);
    // The parameter's own rule gives two decimals even with a length limit of 2.
    EXPECT_EQ (asHostSeesIt.getText (asHostSeesIt.getValue(), 2), "20.00");
    // -3 lies below the range's start of 10, so the normalised value JUCE returns maps back to 10.
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (asHostSeesIt.getValueForText ("-3")), 10.0f);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (asHostSeesIt.getValueForText ("33.3 ms")), 33.3f);
}
