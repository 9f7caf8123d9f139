#include "controls/SliderLabelBinding.h"

#include <cmath>

namespace tarnwell
{
namespace
{
constexpr float zeroTextBelow = 0.005f;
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
            return (std::abs (value) < zeroTextBelow ? juce::String ("0") : withDecimals (value, decimals)) + suffix;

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

double textToValue (const juce::String& text, SliderLabelFormat format, const juce::String& suffix, const juce::StringArray& names)
{
    switch (format)
    {
        case SliderLabelFormat::number:
            return text.replace (suffix, {}).trim().getDoubleValue();

        case SliderLabelFormat::frequency:
        case SliderLabelFormat::milliseconds:
            return text.getDoubleValue();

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
    if (std::abs (ms) < zeroTextBelow)
        return "0 ms";

    if (ms >= unitsPerThousand)
        return withDecimals (ms / unitsPerThousand, decimals) + " s";

    return withDecimals (ms, decimals) + " ms";
}
} // namespace tarnwell
