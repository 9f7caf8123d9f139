#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

namespace tarnwell::test
{
// What the processor's getStateInformation gives, as bytes.
std::string stateOf (juce::AudioProcessor& processor);

// The plug-in's own state block for this XML text: "VC2!", the text's length
// in 4 bytes, low byte first, the text and one zero byte.
std::string stateBlockFor (const std::string& xml);
} // namespace tarnwell::test
