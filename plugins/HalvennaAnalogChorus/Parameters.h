/*
 * Declares the chorus's parameter ID and name strings, which are defined once and shared by the
 * processor's layout and the editor's knob attachments.
 */
#pragma once

#include <juce_core/juce_core.h>

extern const juce::String rateID;
extern const juce::String rateName;
extern const juce::String depthID;
extern const juce::String depthName;
extern const juce::String delayID;
extern const juce::String delayName;
extern const juce::String feedbackID;
extern const juce::String feedbackName;
extern const juce::String mixID;
extern const juce::String mixName;
extern const juce::String inputID;
extern const juce::String inputName;
extern const juce::String outputID;
extern const juce::String outputName;
