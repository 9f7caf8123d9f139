/*
 * Defines each parameter's ID and display name; the processor and the editor look parameters up by
 * these IDs, so changing one breaks every such lookup until all agree.
 */
#include "Parameters.h"

const juce::String widthID = "width";
const juce::String widthName = "Width";
const juce::String mixID = "mix";
const juce::String mixName = "Mix";
const juce::String inputID = "input";
const juce::String inputName = "Input";
const juce::String aVowelID = "aVowel";
const juce::String aVowelName = "A Vowel";
const juce::String eeVowelID = "eeVowel";
const juce::String eeVowelName = "EE Vowel";
const juce::String uVowelID = "uVowel";
const juce::String uVowelName = "U Vowel";
const juce::String outputID = "output";
const juce::String outputName = "Output";
