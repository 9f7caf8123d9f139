#include "shell/StateBlock.h"

#include <cmath>

namespace tarnwell
{
namespace
{
constexpr juce::uint32 envelopeMagic = 0x21324356;
constexpr int envelopeHeaderBytes = 8;

// Far deeper than any state block nests; JUCE's XML reader recurses once per
// level, so a hostile block must not reach it with thousands of levels.
constexpr int maximumElementDepth = 64;

bool nestsTooDeeply (const juce::String& text)
{
    int depth = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '<')
        {
            const auto next = *p;

            if (next == '/')
                --depth;
            else if (next != '?' && next != '!' && ++depth > maximumElementDepth)
                return true;
        }
        else if (c == '/' && *p == '>')
        {
            --depth;
        }
    }

    return false;
}

// "nan" would otherwise slip past JUCE's range limiting and reach the DSP;
// like any other text that is not a number it is read as 0.
void replaceNonNumbers (juce::ValueTree tree)
{
    static const juce::Identifier valueId ("value");

    for (auto child : tree)
        if (child.hasProperty (valueId)
            && std::isnan (child.getProperty (valueId).toString().getDoubleValue()))
            child.setProperty (valueId, "0", nullptr);
}
} // namespace

void writeStateBlock (juce::AudioProcessorValueTreeState& tree, juce::MemoryBlock& destData)
{
    auto state = tree.copyState();

    if (auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

bool readStateBlock (juce::AudioProcessorValueTreeState& tree, const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= envelopeHeaderBytes)
        return false;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != envelopeMagic)
        return false;

    const auto declaredLength = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (declaredLength <= 0)
        return false;

    const auto available = static_cast<size_t> (sizeInBytes - envelopeHeaderBytes);
    auto textBytes = juce::jmin (static_cast<size_t> (declaredLength), available);
    const auto* text = bytes + envelopeHeaderBytes;

    for (size_t i = 0; i < textBytes; ++i)
    {
        if (text[i] == 0)
        {
            textBytes = i;
            break;
        }
    }

    // Decoding stays inside the block: a malformed sequence at its end would
    // otherwise be read past the last byte.
    if (textBytes == 0 || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (textBytes)))
        return false;

    const auto xmlText = juce::String::fromUTF8 (text, static_cast<int> (textBytes));

    if (nestsTooDeeply (xmlText))
        return false;

    const auto xml = juce::parseXML (xmlText);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (tree.state.getType().toString()))
        return false;

    auto restored = juce::ValueTree::fromXml (*xml);
    replaceNonNumbers (restored);
    tree.replaceState (restored);
    return true;
}
} // namespace tarnwell
