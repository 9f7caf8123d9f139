#include "controls/SliderLabelBinding.h"

#include <cmath>

namespace tarnwell
{
namespace
{
// Compared in double: the float nearest 0.005 lies just below it and reads "0".
constexpr double zeroTextBelow = 0.005;
constexpr float lowestAudibleHz = 19.5f;
constexpr float unitsPerThousand = 1000.0f;

// Fixed notation with exactly `decimals` decimals, or the stream's default
// notation (six significant digits, no trailing zeros) for 0 decimals.
juce::String withDecimals (double value, int decimals)
{
    return juce::String (value, decimals);
}

juce::String valueToText (float value, SliderLabelFormat format, int decimals, const juce::String& suffix, const juce::StringArray& names)
{
    switch (format)
    {
        case SliderLabelFormat::number:
            return (std::abs (static_cast<double> (value)) < zeroTextBelow ? juce::String ("0") : withDecimals (value, decimals)) + suffix;

        case SliderLabelFormat::frequency:
            return formatFrequencyToString (value);

        case SliderLabelFormat::milliseconds:
            return formatMsToString (value, decimals);

        case SliderLabelFormat::choice:
        {
            const auto index = static_cast<int> (value);
            return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
        }
    }

    return {};
}

// The text's leading number, 0 where there is none. "nan" reads as
// not-a-number, which the slider would pass on to its parameter: it reads as
// 0 like any other text without a number.
double leadingNumber (const juce::String& text)
{
    const auto value = text.getDoubleValue();
    return std::isnan (value) ? 0.0 : value;
}

// What follows the leading number of a trimmed text: "kHz" in "1.50 kHz".
juce::String unitAfterNumber (const juce::String& trimmed)
{
    return trimmed.trimCharactersAtStart ("+-0123456789.eE").trim();
}

// A typed value in the slider's own unit (Hz or ms); the larger unit these
// labels write from 1000 on ("1.50 kHz", "2.00 s") is scaled back, so a shown
// text typed again keeps its value.
double readInSliderUnit (const juce::String& text, SliderLabelFormat format)
{
    const auto trimmed = text.trim();
    const auto unit = unitAfterNumber (trimmed);
    const auto isThousands = format == SliderLabelFormat::frequency ? unit.equalsIgnoreCase ("kHz")
                                                                    : unit.equalsIgnoreCase ("s");

    return leadingNumber (trimmed) * (isThousands ? static_cast<double> (unitsPerThousand) : 1.0);
}

double textToValue (const juce::String& text, SliderLabelFormat format, const juce::String& suffix, const juce::StringArray& names)
{
    switch (format)
    {
        case SliderLabelFormat::number:
            return leadingNumber (text.replace (suffix, {}).trim());

        case SliderLabelFormat::frequency:
        case SliderLabelFormat::milliseconds:
            return readInSliderUnit (text, format);

        case SliderLabelFormat::choice:
            return static_cast<double> (names.indexOf (text, false));
    }

    return 0.0;
}
} // namespace

void connectSliderAndLabel (juce::Slider& slider,
                            juce::Label& label,
                            SliderLabelFormat format,
                            int decimals,
                            juce::String suffix,
                            juce::StringArray names)
{
    label.setText (valueToText (static_cast<float> (slider.getValue()), format, decimals, suffix, names), juce::dontSendNotification);

    slider.onValueChange = [&slider, &label, format, decimals, suffix, names]
    {
        label.setText (valueToText (static_cast<float> (slider.getValue()), format, decimals, suffix, names), juce::dontSendNotification);
    };

    label.onTextChange = [&slider, &label, format, suffix, names]
    {
        slider.setValue (textToValue (label.getText(), format, suffix, names), juce::sendNotificationSync);
    };
}

juce::String formatFrequencyToString (float hz)
{
    if (hz < lowestAudibleHz)
        return "OFF";

    if (hz >= unitsPerThousand)
        return withDecimals (hz / unitsPerThousand, 2) + " kHz";

    return withDecimals (hz, 0) + " Hz";
}

juce::String formatMsToString (float ms, int decimals)
{
    if (std::abs (static_cast<double> (ms)) < zeroTextBelow)
        return "0 ms";

    if (ms >= unitsPerThousand)
        return withDecimals (ms / unitsPerThousand, decimals) + " s";

    return withDecimals (ms, decimals) + " ms";
}
} // namespace tarnwell
