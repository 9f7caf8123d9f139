#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwell
{
// Fixed notation with exactly `decimals` decimals, rounded half away from
// zero: the magnitude times 10^decimals plus 0.5, truncated, gives the digits.
juce::String formatFixed (double value, int decimals);

// "0" for magnitudes below 0.005, otherwise two decimals rounded half away
// from zero. The length limit is ignored: the whole text is returned.
juce::String parameterValueToText (float value, int maximumStringLength);

// The text's leading number, 0 where it does not start with one (or reads as
// not-a-number).
float parameterTextToValue (const juce::String& text);

// A linear float parameter with version hint 1, interval 0.01 unless given,
// and the two text rules above.
std::unique_ptr<juce::AudioParameterFloat> makeTextRuleParameter (const juce::String& id,
                                                                  const juce::String& name,
                                                                  float minimum,
                                                                  float maximum,
                                                                  float defaultValue,
                                                                  float interval = 0.01f);

using ValueToText = juce::String (*) (float value, int maximumStringLength);
using TextToValue = float (*) (const juce::String& text);

// The same parameter with texts of its own.
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id,
                                                               const juce::String& name,
                                                               float minimum,
                                                               float maximum,
                                                               float defaultValue,
                                                               ValueToText valueToText,
                                                               TextToValue textToValue,
                                                               float interval = 0.01f);
} // namespace tarnwell
