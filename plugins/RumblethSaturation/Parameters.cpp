/*
 * Defines the IDs and display names of the three saturation parameters.
 */
#include "Parameters.h"

const juce::String inputID = "input";
const juce::String inputName = "Input";
const juce::String outputID = "output";
const juce::String outputName = "Output";
const juce::String mixID = "compMix";
const juce::String mixName = "Mix";
