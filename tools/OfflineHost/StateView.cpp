/*
 * Turns a hosted plug-in's saved state into readable "key value" lines, and rebuilds that state
 * with one inner layer swapped out. unwrapState picks unwrapVst3 or unwrapLv2 by format. Each
 * appends lines to the StateView and, when it reaches the plug-in's own block, fills pluginBlock
 * and sets foundPluginBlock. unwrapState then reports that block's XML envelope text.
 * withWrapperState finds the same layers (the IComponent element, or the StateString literal via
 * findStateString), but puts new content in place and serialises the result again.
 */
#include "StateView.h"

#include <cstring>

namespace tarnwell::host
{
namespace
{
constexpr juce::uint32 envelopeMagic = 0x21324356; // "VC2!"
constexpr size_t envelopeHeaderBytes = 8;
constexpr const char* privateDataMagic = "JUCEPrivateData";

// The VST3 wrapper appends to the plug-in's block: int64 0, a ValueTree,
// int64 size of that ValueTree, "JUCEPrivateData". Splits the trailer off and
// describes it; leaves a block without one untouched.
void splitPrivateData (juce::MemoryBlock& component, juce::StringArray& lines)
{
    const auto magicBytes = std::strlen (privateDataMagic);
    const auto size = component.getSize();

    // A trailer needs at least the magic and both int64 fields. With the 15-byte magic that is 31
    // bytes, so a shorter block is left alone.
    if (size < magicBytes + 2 * sizeof (juce::int64))
        return;

    const auto* bytes = static_cast<const char*> (component.getData());

    if (std::memcmp (bytes + size - magicBytes, privateDataMagic, magicBytes) != 0)
        return;

    // The size field sits directly before the magic and is read as little-endian.
    const auto privateBytes = static_cast<size_t> (
        juce::ByteOrder::littleEndianInt64 (bytes + size - magicBytes - sizeof (juce::int64)));
    // Counts the tree plus both int64 fields and the magic. A 100-byte tree gives 100 + 15 + 16 =
    // 131. The leading zero field is counted but not checked.
    const auto trailerBytes = privateBytes + magicBytes + 2 * sizeof (juce::int64);

    // A declared size larger than the block cannot be located. It is reported, and the block keeps
    // its full size.
    if (trailerBytes > size)
    {
        lines.add ("vst3.private malformed");
        return;
    }

    // The tree ends just before the size field, so its start is found by counting back from the
    // end.
    const auto* privateData = bytes + size - magicBytes - sizeof (juce::int64) - privateBytes;
    const auto tree = juce::ValueTree::readFromData (privateData, privateBytes);

    lines.add ("vst3.private.bytes " + juce::String (trailerBytes));
    lines.add ("vst3.private.tree "
               + (tree.isValid() ? tree.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                 : juce::String ("(none)")));

    // Trimmed only after the trailer is described, leaving the plug-in's own bytes in the block.
    component.setSize (size - trailerBytes);
}

bool decodeJuceBase64 (const juce::String& text, juce::MemoryBlock& result)
{
    // Cleared first so the result holds only this decode.
    result.reset();
    return result.fromBase64Encoding (text);
}

void unwrapVst3 (const juce::MemoryBlock& hostBlock, StateView& view)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), static_cast<int> (hostBlock.getSize()));

    if (xml == nullptr || ! xml->hasTagName ("VST3PluginState"))
    {
        view.lines.add ("vst3.state not a VST3PluginState envelope");
        return;
    }

    // Both parts are reported, but only IComponent's bytes become the plug-in block.
    for (const auto* part : { "IComponent", "IEditController" })
    {
        juce::MemoryBlock decoded;
        const auto* element = xml->getChildByName (part);
        // A missing element and undecodable text both report "(none)".
        const auto present = element != nullptr && decodeJuceBase64 (element->getAllSubText().trim(), decoded);

        view.lines.add ("vst3." + juce::String (part) + ".bytes "
                        + (present ? juce::String (decoded.getSize()) : juce::String ("(none)")));

        if (present && juce::String (part) == "IComponent")
        {
            splitPrivateData (decoded, view.lines);
            view.pluginBlock = decoded;
            view.foundPluginBlock = true;
        }
    }
}

struct StateString
{
    juce::String property, value;
    int valueStart = 0, valueEnd = 0; // the literal's text, quotes excluded
};

// The property whose IRI ends in "StateString" in lilv's Turtle, and the
// literal that follows it. JUCE's base64 alphabet has no quote or backslash,
// so the literal has no escapes.
std::optional<StateString> findStateString (const juce::String& turtle)
{
    // Only the first match is used.
    const auto end = turtle.indexOf ("StateString>");

    if (end < 0)
        return {};

    // The IRI starts at the last '<' before the match. The property runs to end + 12, the length
    // of "StateString>", so it includes the '>'.
    const auto start = turtle.substring (0, end).lastIndexOfChar ('<');
    // The literal is the text between the first quote after the match and the next quote.
    const auto open = turtle.indexOfChar (end, '"');
    const auto close = open < 0 ? -1 : turtle.indexOfChar (open + 1, '"');

    if (start < 0 || close < 0)
        return {};

    return StateString { turtle.substring (start, end + 12), turtle.substring (open + 1, close), open + 1, close };
}

void unwrapLv2 (const juce::MemoryBlock& hostBlock, StateView& view)
{
    const auto turtle = hostBlock.toString();

    // Every non-empty Turtle line is echoed, so the whole document appears in the view.
    for (const auto& line : juce::StringArray::fromLines (turtle))
        if (line.isNotEmpty())
            view.lines.add ("lv2.turtle | " + line);

    const auto stateString = findStateString (turtle);

    if (! stateString.has_value())
    {
        view.lines.add ("lv2.statestring (none)");
        return;
    }

    view.lines.add ("lv2.statestring.property " + stateString->property);

    // A failed decode leaves foundPluginBlock false, so no plug-in block is reported.
    if (decodeJuceBase64 (stateString->value, view.pluginBlock))
        view.foundPluginBlock = true;
    else
        view.lines.add ("lv2.statestring not JUCE base64");
}
} // namespace

std::optional<juce::String> envelopeText (const juce::MemoryBlock& block)
{
    // A block of exactly the header size has no text, so it is rejected too.
    if (block.getSize() <= envelopeHeaderBytes)
        return {};

    const auto* bytes = static_cast<const char*> (block.getData());

    if (juce::ByteOrder::littleEndianInt (bytes) != envelopeMagic)
        return {};

    const auto declared = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    const auto available = block.getSize() - envelopeHeaderBytes;
    const auto* text = bytes + envelopeHeaderBytes;
    // Taking the smaller length stops a declared length beyond the block from reading past it.
    // With 10 declared and 6 present, 6 bytes are read. The scan then stops at the first zero
    // byte.
    auto length = juce::jmin (declared, available);

    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == 0)
        {
            length = i;
            break;
        }
    }

    return juce::String::fromUTF8 (text, static_cast<int> (length));
}

std::optional<juce::MemoryBlock> withWrapperState (BundleFormat format,
                                                   const juce::MemoryBlock& hostBlock,
                                                   const juce::MemoryBlock& wrapperState)
{
    if (format == BundleFormat::vst3)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), static_cast<int> (hostBlock.getSize()));
        auto* component = xml != nullptr && xml->hasTagName ("VST3PluginState") ? xml->getChildByName ("IComponent")
                                                                                 : nullptr;

        if (component == nullptr)
            return {};

        // The old base64 text is removed, so the element holds only the new encoding.
        component->deleteAllTextElements();
        component->addTextElement (wrapperState.toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    // The LV2 branch splices wrapperState's text between the quotes, at the offsets
    // findStateString recorded. The rest of the Turtle is kept as text.
    const auto turtle = hostBlock.toString();
    const auto stateString = findStateString (turtle);

    if (! stateString.has_value())
        return {};

    const auto replaced = turtle.substring (0, stateString->valueStart) + wrapperState.toString()
                          + turtle.substring (stateString->valueEnd);
    return juce::MemoryBlock (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}

StateView unwrapState (BundleFormat format, const juce::MemoryBlock& hostBlock)
{
    StateView view;
    // This line is always first, even when unwrapping fails.
    view.lines.add ("host.state.bytes " + juce::String (hostBlock.getSize()));

    if (format == BundleFormat::vst3)
        unwrapVst3 (hostBlock, view);
    else
        unwrapLv2 (hostBlock, view);

    if (view.foundPluginBlock)
    {
        view.lines.add ("plugin.state.bytes " + juce::String (view.pluginBlock.getSize()));

        // For VST3, this checks the plug-in block after the JUCEPrivateData trailer has been cut
        // off.
        if (const auto text = envelopeText (view.pluginBlock))
            view.lines.add ("plugin.state.xml " + *text);
        else
            view.lines.add ("plugin.state.xml (not an XML envelope)");
    }

    return view;
}
} // namespace tarnwell::host
