#include "shell/ParameterText.h"

namespace tarnwell
{
namespace
{
constexpr double zeroTextBelow = 0.005;
constexpr int textDecimals = 2;
} // namespace

juce::String parameterValueToText (float value, int)
{
    if (std::abs (static_cast<double> (value)) < zeroTextBelow)
        return "0";

    return juce::String (static_cast<double> (value), textDecimals);
}

float parameterTextToValue (const juce::String& text)
{
    if (text == "0")
        return 0.0f;

    return static_cast<float> (text.getDoubleValue());
}

std::unique_ptr<juce::AudioParameterFloat> makeTextRuleParameter (const juce::String& id,
                                                                  const juce::String& name,
                                                                  float minimum,
                                                                  float maximum,
                                                                  float defaultValue,
                                                                  float interval)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 },
        name,
        juce::NormalisableRange<float> (minimum, maximum, interval, 1.0f),
        defaultValue,
        juce::String(),
        juce::AudioProcessorParameter::genericParameter,
        std::function<juce::String (float, int)> (parameterValueToText),
        std::function<float (const juce::String&)> (parameterTextToValue));
}
} // namespace tarnwell
