/*
 * Declares the bitcrusher's parameter ID and name strings, which the processor and the editor
 * share.
 */
#pragma once

#include <juce_core/juce_core.h>

extern const juce::String bitDepthCrushID;
extern const juce::String bitDepthCrushName;
extern const juce::String volumeID;
extern const juce::String volumeName;
extern const juce::String mixID;
extern const juce::String mixName;
