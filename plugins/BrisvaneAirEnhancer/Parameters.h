#pragma once

#include <juce_core/juce_core.h>

extern const juce::String airID;
extern const juce::String airName;
extern const juce::String freqID;
extern const juce::String freqName;
extern const juce::String gainID;
extern const juce::String gainName;

// "freq" reads in kilohertz with two decimals: 8000 reads "8.00 kHz".
juce::String frequencyValueToText (float hertz, int maximumStringLength);

// A text ending in kHz is kilohertz ("12.5 kHz", "12kHz"), one ending in Hz is
// hertz, and a bare number is hertz, the parameter's own unit ("9000"). Text
// without a number, or that reads as not-a-number, gives 0.
float frequencyTextToValue (const juce::String& text);

