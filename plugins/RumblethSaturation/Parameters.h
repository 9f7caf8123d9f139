/*
 * Declares the parameter ID and name strings that the processor's layout and lookups share.
 */
#pragma once

#include <juce_core/juce_core.h>

extern const juce::String inputID;
extern const juce::String inputName;
extern const juce::String outputID;
extern const juce::String outputName;
extern const juce::String mixID;
extern const juce::String mixName;
