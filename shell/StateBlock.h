#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwell
{
// The state block: the parameter tree as one line of XML inside JUCE's binary
// envelope (magic "VC2!", 32-bit little-endian text length, UTF-8 text, one
// zero byte).
void writeStateBlock (juce::AudioProcessorValueTreeState& tree, juce::MemoryBlock& destData);

// Restores the tree from a state block. A block that fails any test leaves
// every parameter as it was. Returns whether the block was taken.
bool readStateBlock (juce::AudioProcessorValueTreeState& tree, const void* data, int sizeInBytes);
} // namespace tarnwell
