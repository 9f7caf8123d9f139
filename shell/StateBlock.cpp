#include "shell/StateBlock.h"

#include <cmath>
#include <string_view>

namespace tarnwell
{
namespace
{
constexpr juce::uint32 envelopeMagic = 0x21324356;
constexpr int envelopeHeaderBytes = 8;

// Far deeper and far more than any state block holds. JUCE's XML reader
// recurses once per level, so a hostile block must not reach it with thousands
// of levels; and it keeps every attribute name in one sorted pool, so each new
// name costs a move of all the others before it.
constexpr int maximumElementDepth = 64;
constexpr int maximumAttributes = 4096;

// Follows the XML's structure the way JUCE's reader will (processing
// instructions, comments, CDATA, tags with quoted attribute values, entities)
// and says whether it stays within maximumElementDepth and maximumAttributes.
// Whatever it does not follow exactly (a document type, an entity other than
// the five named ones and character references, markup in a tag, a
// processing instruction inside an element) is refused, so markup hidden in
// values or comments can never hide nesting. Blocks the suite writes are
// plain elements, attributes and escaped values.
class XmlShapeCheck
{
public:
    explicit XmlShapeCheck (std::string_view xmlText) : text (xmlText) {}

    bool staysWithinLimits()
    {
        for (;;)
        {
            skipSpace();

            if (startsWith ("<?"))
            {
                if (! skipPast ("?>", 2))
                    return true;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return true;
            }
            else
                break;
        }

        // JUCE reads the first element after the prolog and ignores the rest,
        // and a reader that runs out of text stops descending: both end here.
        while (pos < text.size())
        {
            const auto c = text[pos];

            if (c == '&')
            {
                if (! skipEntity())
                    return false;
            }
            else if (c != '<')
            {
                ++pos;
            }
            else if (startsWith ("</"))
            {
                if (--depth <= 0 || ! skipPast (">", 2))
                    return true;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return true;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! skipPast ("]]>", 9))
                    return true;
            }
            else if (startsWith ("<?"))
            {
                // Inside an element JUCE's reader loops for ever on a
                // processing instruction followed by text.
                return false;
            }
            else if (pos + 1 < text.size() && isNameChar (text[pos + 1]))
            {
                if (++depth > maximumElementDepth)
                    return false;

                ++pos;
                skipName();

                const auto tag = readRestOfTag();

                if (tag == Tag::refused)
                    return false;

                if (tag == Tag::textEnded || (tag == Tag::empty && --depth <= 0))
                    return true;
            }
            else
            {
                return false;
            }
        }

        return true;
    }

private:
    enum class Tag
    {
        open,
        empty,
        textEnded,
        refused
    };

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool startsWith (std::string_view prefix) const noexcept
    {
        return text.compare (pos, prefix.size(), prefix) == 0;
    }

    // Moves past the first terminator found after the opening; false when
    // the text ends first.
    bool skipPast (std::string_view terminator, size_t openingLength) noexcept
    {
        const auto end = text.find (terminator, pos + openingLength);

        if (end == std::string_view::npos)
        {
            pos = text.size();
            return false;
        }

        pos = end + terminator.size();
        return true;
    }

    void skipSpace() noexcept
    {
        while (pos < text.size() && isSpace (text[pos]))
            ++pos;
    }

    void skipName() noexcept
    {
        while (pos < text.size() && isNameChar (text[pos]))
            ++pos;
    }

    // At '&': one of the five named entities or a character reference, which
    // JUCE's reader takes as exactly that; anything else it may read past
    // the end of the value or text it stands in.
    bool skipEntity() noexcept
    {
        for (const std::string_view named : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
        {
            if (startsWith (named))
            {
                pos += named.size();
                return true;
            }
        }

        const auto hex = startsWith ("&#x");

        if (! hex && ! startsWith ("&#"))
            return false;

        pos += hex ? 3 : 2;
        const auto maximumDigits = hex ? 8 : 12;
        int digits = 0;

        while (pos < text.size() && digits <= maximumDigits
               && (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[pos]) >= 0
                       : (text[pos] >= '0' && text[pos] <= '9')))
        {
            ++pos;
            ++digits;
        }

        if (digits == 0 || digits > maximumDigits || pos >= text.size() || text[pos] != ';')
            return false;

        ++pos;
        return true;
    }

    // After the tag name: attributes name="value" or name='value', then
    // ">" or "/>".
    Tag readRestOfTag() noexcept
    {
        for (;;)
        {
            skipSpace();

            if (pos >= text.size())
                return Tag::textEnded;

            if (startsWith ("/>"))
            {
                pos += 2;
                return Tag::empty;
            }

            if (text[pos] == '>')
            {
                ++pos;
                return Tag::open;
            }

            if (! isNameChar (text[pos]) || ++attributes > maximumAttributes)
                return Tag::refused;

            skipName();
            skipSpace();

            if (pos >= text.size())
                return Tag::textEnded;

            if (text[pos] != '=')
                return Tag::refused;

            ++pos;
            skipSpace();

            if (pos >= text.size())
                return Tag::textEnded;

            const auto quote = text[pos];

            if (quote != '"' && quote != '\'')
                return Tag::refused;

            for (++pos; pos < text.size() && text[pos] != quote;)
            {
                if (text[pos] == '&')
                {
                    if (! skipEntity())
                        return Tag::refused;
                }
                else
                {
                    ++pos;
                }
            }

            if (pos >= text.size())
                return Tag::textEnded;

            ++pos;
        }
    }

    std::string_view text;
    size_t pos = 0;
    int depth = 0;
    int attributes = 0;
};

// The restored tree holds only what a fresh one holds: the root, as spelled
// in the block, and one "PARAM" child per parameter of this tree, with its
// "id" and, if the block gives one, its "value" as a number. Unknown elements
// and attributes are dropped, so the next save costs what a fresh one costs.
// The first element carrying a parameter's ID is the one JUCE would take.
juce::ValueTree parameterTreeFrom (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& tree)
{
    static const juce::Identifier paramType ("PARAM"), idId ("id"), valueId ("value");

    juce::ValueTree restored (xml.getTagName());

    for (const auto* element : xml.getChildIterator())
    {
        const auto id = element->getStringAttribute (idId.toString());

        if (tree.getParameter (id) == nullptr || restored.getChildWithProperty (idId, id).isValid())
            continue;

        juce::ValueTree child (paramType);
        child.setProperty (idId, id, nullptr);

        if (element->hasAttribute (valueId.toString()))
        {
            // Limited here as JUCE would limit it, so that the next save writes
            // a number in range even where the parameter does not change.
            // "nan" would otherwise slip past the limits and reach the DSP;
            // like any other text that is not a number it reads as 0.
            const auto range = tree.getParameterRange (id);
            const auto value = element->getStringAttribute (valueId.toString()).getDoubleValue();
            child.setProperty (valueId,
                               juce::jlimit ((double) range.start, (double) range.end, std::isnan (value) ? 0.0 : value),
                               nullptr);
        }

        restored.appendChild (child, nullptr);
    }

    return restored;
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

    if (! XmlShapeCheck ({ text, textBytes }).staysWithinLimits())
        return false;

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textBytes)));

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (tree.state.getType().toString()))
        return false;

    tree.replaceState (parameterTreeFrom (*xml, tree));
    return true;
}
} // namespace tarnwell
