/*
 * Reads a processor's saved state as raw bytes and builds the block it should equal for given XML,
 * for byte-exact comparison.
 */
#include "support/StateBytes.h"

namespace tarnwell::test
{
std::string stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

std::string stateBlockFor (const std::string& xml)
{
    std::string expected = "VC2!";
    for (int i = 0; i < 4; ++i)
        expected += static_cast<char> ((xml.size() >> (8 * i)) & 0xff);
    expected += xml;
    expected += '\0';
    return expected;
}
} // namespace tarnwell::test
