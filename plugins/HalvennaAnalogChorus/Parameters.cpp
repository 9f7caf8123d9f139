/*
 * Defines the ID and display name of each of the chorus's seven parameters: rate, depth, delay,
 * feedback, mix, input and output.
 */
#include "Parameters.h"

const juce::String rateID = "rate";
const juce::String rateName = "Rate";
const juce::String depthID = "depth";
const juce::String depthName = "Depth";
const juce::String delayID = "delay";
const juce::String delayName = "Delay";
const juce::String feedbackID = "feedback";
const juce::String feedbackName = "Feedback";
const juce::String mixID = "mix";
const juce::String mixName = "Mix";
const juce::String inputID = "input";
const juce::String inputName = "Input";
const juce::String outputID = "output";
const juce::String outputName = "Output";
