/*
 * Declares the shared parameter IDs and names, so the processor and the editor use one definition
 * of each string.
 */
#pragma once

#include <juce_core/juce_core.h>

extern const juce::String vibratoID;
extern const juce::String vibratoName;
extern const juce::String syncID;
extern const juce::String syncName;
extern const juce::String speedID;
extern const juce::String speedName;
extern const juce::String speedSyncedID;
extern const juce::String speedSyncedName;
extern const juce::String mixID;
extern const juce::String mixName;
