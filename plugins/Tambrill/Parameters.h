/*
 * Declares the parameter IDs and display names that the processor and editor share, so both look
 * up the same four parameters.
 */
#pragma once

#include <juce_core/juce_core.h>

extern const juce::String timeID;
extern const juce::String timeName;
extern const juce::String inputID;
extern const juce::String inputName;
extern const juce::String mixID;
extern const juce::String mixName;
extern const juce::String outputID;
extern const juce::String outputName;
