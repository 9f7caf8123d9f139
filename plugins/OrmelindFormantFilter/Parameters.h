/*
 * Declares the parameter IDs and names extern, so the processor and editor share the single
 * definitions in Parameters.cpp rather than each translation unit getting its own copy.
 */
#pragma once

#include <juce_core/juce_core.h>

extern const juce::String widthID;
extern const juce::String widthName;
extern const juce::String mixID;
extern const juce::String mixName;
extern const juce::String inputID;
extern const juce::String inputName;
extern const juce::String aVowelID;
extern const juce::String aVowelName;
extern const juce::String eeVowelID;
extern const juce::String eeVowelName;
extern const juce::String uVowelID;
extern const juce::String uVowelName;
extern const juce::String outputID;
extern const juce::String outputName;
