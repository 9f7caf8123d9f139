/*
 * Defines each parameter's ID, the key by which the layout, the tree lookups and the editor's
 * attachments all find it, and its display name.
 */
#include "Parameters.h"

const juce::String vibratoID = "vibrato";
const juce::String vibratoName = "Vibrato";
const juce::String syncID = "sync";
const juce::String syncName = "Sync";
const juce::String speedID = "speed";
const juce::String speedName = "Speed";
const juce::String speedSyncedID = "speedSynced";
const juce::String speedSyncedName = "Speed Synced";
const juce::String mixID = "mix";
const juce::String mixName = "Mix";
