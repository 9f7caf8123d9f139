/*
 * Defines the IDs under which the tree stores and finds each parameter, and the names shown for
 * them.
 */
#include "Parameters.h"

const juce::String timeID = "time";
const juce::String timeName = "Time";
const juce::String inputID = "input";
const juce::String inputName = "Input";
const juce::String mixID = "mix";
const juce::String mixName = "Mix";
const juce::String outputID = "output";
const juce::String outputName = "Output";
