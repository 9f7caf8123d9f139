#pragma once

#include "PluginLoader.h"

#include <optional>

namespace tarnwell::host
{
// The text inside JUCE's binary XML envelope (AudioProcessor::copyXmlToBinary:
// "VC2!", 32-bit little-endian length, UTF-8 text, one zero byte), exactly as
// stored; nothing where the block is not such an envelope.
std::optional<juce::String> envelopeText (const juce::MemoryBlock& block);

// A state block read back from a hosted instance, unwrapped layer by layer
// down to the block the plug-in itself wrote:
//   VST3: the host's envelope around <VST3PluginState>, whose <IComponent>
//         holds (JUCE's base64) the component state: the plug-in's block
//         followed by the wrapper's JUCEPrivateData trailer;
//   LV2:  a Turtle document written by lilv, whose StateString property holds
//         (JUCE's base64) the plug-in's block.
struct StateView
{
    // One "key value" line per fact found, in unwrapping order.
    juce::StringArray lines;
    juce::MemoryBlock pluginBlock;
    bool foundPluginBlock = false;
};

StateView unwrapState (BundleFormat format, const juce::MemoryBlock& hostBlock);

// The host's state block with the format wrapper's own state replaced: VST3
// the component state (the plug-in's block and the wrapper's trailer), LV2
// the StateString text (which must hold no quote or backslash). Nothing
// where the host block does not have that layer.
std::optional<juce::MemoryBlock> withWrapperState (BundleFormat format,
                                                   const juce::MemoryBlock& hostBlock,
                                                   const juce::MemoryBlock& wrapperState);
} // namespace tarnwell::host
