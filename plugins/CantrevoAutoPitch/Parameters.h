#pragma once

#include <juce_core/juce_core.h>

extern const juce::String keyID;
extern const juce::String keyName;
extern const juce::String scaleID;
extern const juce::String scaleName;
extern const juce::String smoothID;
extern const juce::String smoothName;
extern const juce::String LRID;
extern const juce::String LRName;
extern const juce::String noteCID;
extern const juce::String noteCName;
extern const juce::String noteCSID;
extern const juce::String noteCSName;
extern const juce::String noteDID;
extern const juce::String noteDName;
extern const juce::String noteDSID;
extern const juce::String noteDSName;
extern const juce::String noteEID;
extern const juce::String noteEName;
extern const juce::String noteFID;
extern const juce::String noteFName;
extern const juce::String noteFSID;
extern const juce::String noteFSName;
extern const juce::String noteGID;
extern const juce::String noteGName;
extern const juce::String noteGSID;
extern const juce::String noteGSName;
extern const juce::String noteAID;
extern const juce::String noteAName;
extern const juce::String noteASID;
extern const juce::String noteASName;
extern const juce::String noteBID;
extern const juce::String noteBName;

// The twelve note parameter IDs in pitch-class order, C first.
const juce::String& noteParameterID (int pitchClass);

// The key names "C" ... "B" and the eighteen scale names, in index order.
juce::StringArray makeKeyNames();
juce::StringArray makeScaleNames();

// The texts of "key" and "scale": element (int) value of the names, truncated
// toward zero, empty outside them; back, the index of the name that equals
// the whole text exactly, -1 for none (which the range limits to 0).
juce::String keyValueToText (float value, int maximumStringLength);
float keyTextToValue (const juce::String& text);
juce::String scaleValueToText (float value, int maximumStringLength);
float scaleTextToValue (const juce::String& text);
