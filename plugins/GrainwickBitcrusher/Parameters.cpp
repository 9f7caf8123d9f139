/*
 * Defines the ID and display name of each of the bitcrusher's three parameters, one string apiece.
 */
#include "Parameters.h"

const juce::String bitDepthCrushID = "bitDepthCrush";
const juce::String bitDepthCrushName = "Bit Depth";
const juce::String volumeID = "bitCrushGain";
const juce::String volumeName = "Volume";
const juce::String mixID = "bitCrushMix";
const juce::String mixName = "Mix";
