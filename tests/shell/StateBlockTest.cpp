/*
 * Tests the state block a ProcessorShell saves and reads back. The block is an 8-byte header,
 * holding a magic word and a text length, both low byte first, then the XML of the parameter tree
 * and one zero byte. The helpers below build such envelopes by hand, with a chosen length or
 * magic, so each test can feed valid, damaged or hostile blocks to setStateInformation or straight
 * to readStateBlock. The tests check three things: a refused block changes neither the tree nor
 * the DSP members; an accepted one keeps only known parameters, clamped to their ranges; and a
 * save reads back to the same values.
 */
#include "TestProcessor.h"
#include "shell/StateBlock.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tarnwell;
using namespace tarnwell::test;

namespace
{
// What a fresh TestProcessor saves: children sorted by ID in byte order, so "Zeta" precedes
// "amount" and "gain", and Zeta's default 0.6f written as its exact value widened to double.
const juce::String freshXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"
                              "<PARAM id=\"Zeta\" value=\"0.6000000238418579\"/>"
                              "<PARAM id=\"amount\" value=\"50.0\"/>"
                              "<PARAM id=\"gain\" value=\"0.0\"/></PARAMETERS>";

// Puts the magic in bytes 0-3 and the length in bytes 4-7, each low byte first, then the text and
// a zero byte. A negative lengthField writes the true text length; any other value is written as
// given, so a test can make the field lie.
std::vector<char> envelope (const juce::String& text, juce::int64 lengthField = -1, juce::uint32 magic = 0x21324356)
{
    const auto bytes = text.toStdString();
    std::vector<char> block (8 + bytes.size() + 1, 0);
    const auto length = lengthField < 0 ? static_cast<juce::uint32> (bytes.size()) : static_cast<juce::uint32> (lengthField);

    for (int i = 0; i < 4; ++i)
    {
        block[(size_t) i] = static_cast<char> ((magic >> (8 * i)) & 0xff);
        block[(size_t) i + 4] = static_cast<char> ((length >> (8 * i)) & 0xff);
    }

    std::copy (bytes.begin(), bytes.end(), block.begin() + 8);
    return block;
}

juce::String blockText (const juce::MemoryBlock& block)
{
    // Skips the 8-byte header and drops the trailing zero: a block with n text bytes is n + 9
    // long.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

float valueOf (TestProcessor& processor, const char* id)
{
    return processor.treeState.getRawParameterValue (id)->load();
}

void load (TestProcessor& processor, const std::vector<char>& block)
{
    processor.setStateInformation (block.data(), (int) block.size());
}
} // namespace

TEST (StateBlock, freshBlockIsTheSortedTreeInItsEnvelope)
{
    TestProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    // 8 header bytes, the text and the zero byte make length + 9.
    const auto length = (size_t) freshXml.getNumBytesAsUTF8();
    ASSERT_EQ (block.getSize(), length + 9);

    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // The magic 0x21324356 as envelope and the saver lay it out, low byte first.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) length);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    EXPECT_EQ (blockText (block), freshXml);
}

TEST (StateBlock, roundTripRestoresParametersAndMembers)
{
    TestProcessor processor;
    setParameter (processor, "gain", -12.5f);
    setParameter (processor, "amount", 2.25f);
    setParameter (processor, "Zeta", 4.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_TRUE (blockText (saved).contains ("<PARAM id=\"gain\" value=\"-12.5\"/>"));

    setParameter (processor, "gain", 20.0f);
    setParameter (processor, "amount", 99.0f);
    setParameter (processor, "Zeta", 0.1f);

    // The restore must reach both the tree and the members that updateParameters copies it into.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_FLOAT_EQ (valueOf (processor, "gain"), -12.5f);
    EXPECT_FLOAT_EQ (valueOf (processor, "amount"), 2.25f);
    EXPECT_FLOAT_EQ (valueOf (processor, "Zeta"), 4.0f);
    EXPECT_FLOAT_EQ (processor.gain.load(), -12.5f);
    EXPECT_FLOAT_EQ (processor.amount.load(), 2.25f);
    EXPECT_FLOAT_EQ (processor.zeta.load(), 4.0f);
}

TEST (StateBlock, rejectedBlocksChangeNothing)
{
    const juce::String other = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"
                               "<PARAM id=\"gain\" value=\"-3.0\"/></PARAMETERS>";
    const auto valid = envelope (other);

    auto withLeadingZero = valid;
    // Byte 8 is the first text byte; zeroing it leaves an empty text ahead of the length the
    // header still claims.
    withLeadingZero[8] = 0;

    std::string deep, closers;
    // Each of the 200000 rounds adds one "<a>" and a "</" plus "/>" pair. So deep nests 200000
    // levels, and closers holds closing marks that close nothing.
    for (int i = 0; i < 200000; ++i)
    {
        deep += "<a>";
        closers += "</";
        closers += "/>";
    }

    std::string manyAttributes;
    // 100000 empty attributes on one element, far past the 4000 that restoreKeepsOnlyTheParameters
    // loads.
    for (int i = 0; i < 100000; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"\"";

    // Closing marks where they close nothing must not hide the nesting.
    const auto hiddenDeep = [&deep] (const std::string& before, const std::string& after)
    {
        // Wraps the deep nesting in a root, with the given text before it and after its close.
        return envelope (juce::String (before + "<PARAMETERS>" + deep + "</PARAMETERS>" + after));
    };

    const juce::String shortText = "<PARAMETERS><PARAM id=\"gain\" value=\"1\"/></PARAMETERS>";
    // The length field is one more than the text, so it takes in the final byte that the next line
    // overwrites.
    auto unfinishedUtf8 = envelope (shortText, shortText.length() + 1);
    unfinishedUtf8.back() = static_cast<char> (0xf0); // no terminating zero, a lead byte last

    // Every case must be refused. They cover: too short, a wrong magic, a zero length, a length
    // with its top bit set, an empty text, text that is not XML or is cut off, the wrong root,
    // nesting too deep however closers around it are hidden, too many attributes, text after a
    // processing instruction, a document type, and a broken last character.
    const std::pair<const char*, std::vector<char>> cases[] = {
        { "empty", {} },
        { "header only", std::vector<char> (valid.begin(), valid.begin() + 8) },
        { "wrong magic", envelope (other, -1, 0x21324357) },
        { "length zero", envelope (other, 0) },
        { "negative length", envelope (other, 0xffffff00u) },
        { "text starts with zero", withLeadingZero },
        { "not XML", envelope ("this is not xml") },
        { "other root", envelope ("<STATE><PARAM id=\"gain\" value=\"-3.0\"/></STATE>") },
        { "truncated XML", envelope ("<PARAMETERS><PARAM id=\"gain\" value=\"-3.0\"") },
        { "deeply nested", envelope ("<PARAMETERS>" + juce::String (deep) + "</PARAMETERS>") },
        { "closers in an attribute value", envelope (juce::String ("<PARAMETERS x=\"" + closers + "\">" + deep)) },
        { "closers in a single-quoted value", envelope (juce::String ("<PARAMETERS><a x='" + closers + "'>" + deep)) },
        { "closers in a comment", envelope (juce::String ("<PARAMETERS><!--" + closers + "-->" + deep)) },
        { "closers in CDATA", envelope (juce::String ("<PARAMETERS><![CDATA[" + closers + "]]>" + deep)) },
        { "closers in a processing instruction", envelope (juce::String ("<PARAMETERS><?pi " + closers + "?>" + deep)) },
        { "closers in the declaration", hiddenDeep ("<?xml version=\"1.0\" x=\"" + closers + "\"?>", "") },
        { "closers in a comment before the root", hiddenDeep ("<!--" + closers + "-->", "") },
        { "closers after the root", envelope (juce::String ("<PARAMETERS>" + deep + "</PARAMETERS>" + closers)) },
        { "nesting inside an entity name", envelope (juce::String ("<PARAMETERS>&" + deep + ";</PARAMETERS>")) },
        { "100000 attributes", envelope (juce::String ("<PARAMETERS" + manyAttributes + "/>")) },
        { "processing instruction, then text", envelope ("<PARAMETERS><?pi?>text</PARAMETERS>") },
        { "document type", envelope ("<!DOCTYPE PARAMETERS [<!ENTITY e \"<a/>\">]><PARAMETERS>&e;</PARAMETERS>") },
        { "malformed UTF-8 at the end", unfinishedUtf8 },
    };

    for (const auto& [name, block] : cases)
    {
        TestProcessor processor;
        // Gain is moved to 7 and the update count cleared first, so a refusal shows as an
        // unchanged value and no updateParameters call.
        setParameter (processor, "gain", 7.0f);
        processor.updateCalls = 0;

        EXPECT_FALSE (readStateBlock (processor.treeState, block.data(), (int) block.size())) << name;
        EXPECT_FLOAT_EQ (valueOf (processor, "gain"), 7.0f) << name;
        EXPECT_EQ (processor.updateCalls.load(), 0) << name;
    }

    TestProcessor processor;
    // A null pointer with a nonzero size must be refused too.
    EXPECT_FALSE (readStateBlock (processor.treeState, nullptr, 100));
}

// Comments, CDATA, processing instructions, entities and markup inside values
// are read past, not refused, while the nesting stays shallow.
TEST (StateBlock, markupAroundTheParametersIsReadPast)
{
    // Both texts set gain to -3 amid markup. The first hides closing tags in the declaration, a
    // comment, a processing instruction, attribute values, entity references and CDATA, and leaves
    // unclosed elements after the root. The second puts newlines, tabs, single quotes and spaces
    // around = inside tags.
    const char* texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <!-- </a> <b> --><?pi </x> ?>"
        "<PARAMETERS note=\"</PARAMETERS><a>\" other='/> &lt;&amp;&#60;&#x3c;'>"
        "<!-- <a><b><c> --><![CDATA[</PARAMETERS><a>]]>&quot;&apos;&gt;"
        "<PARAM id=\"gain\" value=\"-3.0\"/></PARAMETERS><a><b><c>",
        "<PARAMETERS\n\t><a><b><c/></b></a><PARAM id='gain'\r\n value = '-3.0' /></PARAMETERS>",
    };

    for (const auto* text : texts)
    {
        TestProcessor processor;
        load (processor, envelope (text));
        EXPECT_FLOAT_EQ (valueOf (processor, "gain"), -3.0f) << text;
    }
}

TEST (StateBlock, lengthBeyondTheBlockIsCutAtItsEnd)
{
    TestProcessor processor;
    // The 5000-byte length claims far more text than the block holds; the reader must stop at the
    // block's end and still read the whole XML.
    auto block = envelope ("<PARAMETERS><PARAM id=\"gain\" value=\"-3.0\"/></PARAMETERS>", 5000);
    block.pop_back(); // no zero byte either

    load (processor, block);
    EXPECT_FLOAT_EQ (valueOf (processor, "gain"), -3.0f);
}

TEST (StateBlock, rootTagIgnoresCaseAndIsKeptAsSpelled)
{
    TestProcessor processor;
    // A lower-case root loads, and the next save keeps that spelling; a mixed-case root then loads
    // too.
    load (processor, envelope ("<parameters><PARAM id=\"gain\" value=\"-3.0\"/></parameters>"));
    EXPECT_FLOAT_EQ (valueOf (processor, "gain"), -3.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_TRUE (blockText (saved).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <parameters>"));

    load (processor, envelope ("<Parameters><PARAM id=\"gain\" value=\"5.0\"/></Parameters>"));
    EXPECT_FLOAT_EQ (valueOf (processor, "gain"), 5.0f);
}

TEST (StateBlock, missingChildrenTakeDefaultsAndUnknownOnesAreDropped)
{
    TestProcessor processor;
    // Amount and Zeta are moved off their defaults first, so the load's effect on each is visible.
    setParameter (processor, "amount", 80.0f);
    setParameter (processor, "Zeta", 3.0f);

    load (processor, envelope ("<PARAMETERS><PARAM id=\"gain\" value=\"-3.0\"/>"
                               "<PARAM id=\"retired\" value=\"9.0\"/><PARAM id=\"Zeta\" value=\"2.0\"/></PARAMETERS>"));

    // Gain and Zeta come from the block, and "retired", which names no parameter, is dropped.
    // Amount is absent, so it returns to its default 50 in both tree and member.
    EXPECT_FLOAT_EQ (valueOf (processor, "gain"), -3.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "amount"), 50.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "Zeta"), 2.0f);
    EXPECT_FLOAT_EQ (processor.amount.load(), 50.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // The saved order follows the loaded block, gain then Zeta, with the missing amount appended
    // last.
    EXPECT_EQ (blockText (saved),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"gain\" value=\"-3.0\"/>"
               "<PARAM id=\"Zeta\" value=\"2.0\"/><PARAM id=\"amount\" value=\"50.0\"/></PARAMETERS>");
}

// A restore keeps only the parameters: a block swollen with attributes,
// elements and text saves back as small as a fresh block, whatever it held.
// (Past a few thousand attribute names the block is refused, see
// rejectedBlocksChangeNothing.)
TEST (StateBlock, restoreKeepsOnlyTheParameters)
{
    // 4000 numbered attributes on the root and 100000 empty elements with distinct tags, all of
    // which the restore must discard along with the text.
    std::string manyAttributes, manyElements;

    for (int i = 0; i < 100000; ++i)
    {
        if (i < 4000)
            manyAttributes += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";

        manyElements += "<X" + std::to_string (i) + "/>";
    }

    // OTHER carries amount 12.5 and a nested gain of 9. The root's PARAM children follow: a second
    // amount of 77, gain -6 with an extra attribute and text, an unknown ID, and Zeta 2 with an
    // extra Zeta attribute.
    const auto swollen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS" + manyAttributes + ">"
                         + manyElements + "some text"
                         + "<OTHER id=\"amount\" value=\"12.5\" extra=\"1\"><PARAM id=\"gain\" value=\"9\"/></OTHER>"
                         + "<PARAM id=\"amount\" value=\"77\"/><PARAM id=\"gain\" value=\"-6\" note=\"x\">text</PARAM>"
                         + "<PARAM id=\"unknown\" value=\"1\"/><PARAM Zeta=\"1\" id=\"Zeta\" value=\"2\"/></PARAMETERS>";

    TestProcessor processor;
    load (processor, envelope (swollen));

    // The first element with a parameter's ID wins, as before, whatever its tag.
    EXPECT_FLOAT_EQ (valueOf (processor, "amount"), 12.5f);
    // Gain is -6 rather than the 9 nested inside OTHER, so only the root's direct children are
    // searched.
    EXPECT_FLOAT_EQ (valueOf (processor, "gain"), -6.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "Zeta"), 2.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // The saved order is the order of the first matches (amount, gain, Zeta), extra attributes and
    // text are gone, and -6 is written back as -6.0.
    EXPECT_EQ (blockText (saved),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"amount\" value=\"12.5\"/>"
               "<PARAM id=\"gain\" value=\"-6.0\"/><PARAM id=\"Zeta\" value=\"2.0\"/></PARAMETERS>");

    // A second restore of the saved block gives the same bytes back.
    juce::MemoryBlock again;
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.getStateInformation (again);
    EXPECT_EQ (again, saved);
}

TEST (StateBlock, valuesAreLimitedAndNonNumbersReadAsZero)
{
    struct Case
    {
        const char* text;
        float amount, zeta;
    };

    // Amount spans 0 to 100 and Zeta 0.1 to 5, per TestProcessor::createLayout. Text with no
    // number, and nan, read as 0, which Zeta clamps up to 0.1. 1e9 and 1e999 clamp to the tops, -7
    // and -1e999 to the bottoms. 42.5xyz reads its leading 42.5, inside amount's range but above
    // Zeta's 5.
    const Case cases[] = {
        { "abc", 0.0f, 0.1f },
        { "nan", 0.0f, 0.1f },
        { "1e9", 100.0f, 5.0f },
        { "-7", 0.0f, 0.1f },
        { "42.5xyz", 42.5f, 5.0f },
        { "1e999", 100.0f, 5.0f },
        { "-1e999", 0.0f, 0.1f },
    };

    for (const auto& c : cases)
    {
        TestProcessor processor;
        const auto text = juce::String ("<PARAMETERS><PARAM id=\"amount\" value=\"") + c.text
                          + "\"/><PARAM id=\"Zeta\" value=\"" + c.text + "\"/></PARAMETERS>";
        load (processor, envelope (text));

        EXPECT_FLOAT_EQ (valueOf (processor, "amount"), c.amount) << c.text;
        EXPECT_FLOAT_EQ (valueOf (processor, "Zeta"), c.zeta) << c.text;
        EXPECT_FLOAT_EQ (processor.zeta.load(), c.zeta) << c.text;

        // What a save writes back reads as the same values.
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        // A fresh processor reads the save, so the check does not rest on values the first one
        // already holds.
        TestProcessor other;
        other.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_FLOAT_EQ (valueOf (other, "amount"), c.amount) << c.text;
        EXPECT_FLOAT_EQ (valueOf (other, "Zeta"), c.zeta) << c.text;
    }
}

// Whatever bytes arrive, the processor keeps finite, in-range parameters and
// still saves a readable block.
TEST (StateBlock, arbitraryBytesLeaveTheProcessorWorking)
{
    TestProcessor processor;
    juce::MemoryBlock good;
    processor.getStateInformation (good);

    // A fixed seed makes every run mutate the same way, so a failing round can be replayed.
    std::mt19937 random (1234);
    std::uniform_int_distribution<int> byte (0, 255);

    for (int round = 0; round < 2000; ++round)
    {
        std::vector<char> block (static_cast<const char*> (good.getData()),
                                 static_cast<const char*> (good.getData()) + good.getSize());

        // Every fourth round first cuts the copy to under 64 bytes, often inside the header.
        if (round % 4 == 0)
            block.resize ((size_t) byte (random) % 64);

        // Then 1 to 8 bytes are overwritten, the count cycling with the round; every fifth round
        // afterwards drops up to 11 more bytes from blocks longer than 12.
        for (int flips = 1 + round % 8; flips > 0 && ! block.empty(); --flips)
            block[(size_t) random() % block.size()] = static_cast<char> (byte (random));

        if (round % 5 == 0 && block.size() > 12)
            block.resize (block.size() - (size_t) random() % 12);

        load (processor, block);

        for (const auto* id : { "gain", "amount", "Zeta" })
        {
            const auto value = valueOf (processor, id);
            const auto range = processor.treeState.getParameterRange (id);
            ASSERT_TRUE (std::isfinite (value)) << id;
            ASSERT_GE (value, range.start) << id;
            ASSERT_LE (value, range.end) << id;
        }
    }

    // After all 2000 rounds, the untouched save still loads and gives amount its default 50.
    load (processor, std::vector<char> (static_cast<const char*> (good.getData()),
                                        static_cast<const char*> (good.getData()) + good.getSize()));
    EXPECT_FLOAT_EQ (valueOf (processor, "amount"), 50.0f);
}

// A fixed-seed run over mutated blocks: bytes flipped, cut, inserted (XML
// fragments among them), the length field and the trailing bytes rewritten.
// Every block is either refused with nothing changed, or taken, and then the
// tree holds the parameters alone, the DSP members follow them, and the next
// save restores to the same values.
TEST (StateBlock, mutatedBlocksAreRefusedOrTakenWhole)
{
    TestProcessor reference;
    setParameter (reference, "gain", -12.5f);
    setParameter (reference, "amount", 2.25f);
    juce::MemoryBlock saved;
    reference.getStateInformation (saved);

    const std::vector<char> plain (static_cast<const char*> (saved.getData()),
                                   static_cast<const char*> (saved.getData()) + saved.getSize());
    const auto marked = envelope ("<?xml version=\"1.0\"?><?pi </PARAMETERS>?><!-- a </b> --><PARAMETERS x='&lt;/a&gt;'>"
                                  "<!-- <a> --><PARAM id=\"gain\" value=\"3\"/><![CDATA[</x>]]>"
                                  "<PARAM id=\"Zeta\" value=\"&#50;\"/></PARAMETERS>");

    const std::string fragments[] = { "<a>", "</a>", "</", "/>", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>",
                                      "\"", "'", "&", "&#", "&lt;", "=", " x=\"1\"", "<!DOCTYPE x>", "\0",
                                      "\xff", "<PARAM id=\"amount\" value=\"nan\"/>", "<PARAM id=\"gain\"/>" };

    std::mt19937 random (20261216);
    // Returns a value in [0, n), or 0 when n is 0, so an empty block still has an insertion point.
    const auto below = [&random] (size_t n) { return n == 0 ? size_t { 0 } : static_cast<size_t> (random() % n); };

    TestProcessor processor;
    int taken = 0;

    for (int round = 0; round < 4000; ++round)
    {
        // Every third round starts from the markup-laden block; the others start from a plain save
        // with gain -12.5 and amount 2.25.
        auto block = round % 3 == 0 ? marked : plain;

        // One to four mutations per round, each chosen from seven kinds.
        for (int mutations = 1 + (int) below (4); mutations > 0; --mutations)
        {
            switch (below (7))
            {
                case 0: // a flipped bit
                    if (! block.empty())
                        block[below (block.size())] ^= static_cast<char> (1 << below (8));
                    break;
                case 1: // a random byte
                    if (! block.empty())
                        block[below (block.size())] = static_cast<char> (random());
                    break;
                case 2: // cut short
                    block.resize (below (block.size() + 1));
                    break;
                case 3: // an XML fragment, possibly many times over
                {
                    std::string inserted;
                    const auto& fragment = fragments[below (std::size (fragments))];
                    // One time in four the fragment repeats 100 to 299 times, enough to stack up
                    // nesting or closers.
                    for (auto count = below (4) == 0 ? 100 + below (200) : 1; count > 0; --count)
                        inserted += fragment;
                    block.insert (block.begin() + (std::ptrdiff_t) below (block.size() + 1), inserted.begin(), inserted.end());
                    break;
                }
                case 4: // random bytes inserted
                {
                    std::vector<char> noise (1 + below (16));
                    for (auto& b : noise)
                        b = static_cast<char> (random());
                    block.insert (block.begin() + (std::ptrdiff_t) below (block.size() + 1), noise.begin(), noise.end());
                    break;
                }
                case 5: // a length field near the true one, or anything at all
                    if (block.size() >= 8)
                    {
                        // The first branch sets the field to the block's text size (its size minus
                        // 9), moved by -2 to +2.
                        const auto length = below (2) == 0 ? static_cast<juce::uint32> (block.size() - 9 + below (5) - 2)
                                                           : static_cast<juce::uint32> (random());
                        for (int i = 0; i < 4; ++i)
                            block[4 + (size_t) i] = static_cast<char> ((length >> (8 * i)) & 0xff);
                    }
                    break;
                default: // a trailer after the block, as a format wrapper appends one
                {
                    const std::string trailer = std::string (8, '\0') + std::string (1 + below (8), static_cast<char> (random()))
                                                + std::string (8, static_cast<char> (random())) + "JUCEPrivateData";
                    block.insert (block.end(), trailer.begin(), trailer.end());
                    break;
                }
            }
        }

        // The tree as XML text before the read, compared exactly if the block is refused.
        const auto before = processor.treeState.copyState().createXml()->toString();
        processor.updateCalls = 0;

        if (! readStateBlock (processor.treeState, block.data(), (int) block.size()))
        {
            ASSERT_EQ (processor.treeState.copyState().createXml()->toString(), before) << "round " << round;
            ASSERT_EQ (processor.updateCalls.load(), 0) << "round " << round;
            continue;
        }

        ++taken;
        const auto state = processor.treeState.copyState();
        // An accepted block must leave a root spelled PARAMETERS in any case, with no attributes
        // and three PARAM children. Each child names a known parameter and holds only id and
        // value.
        ASSERT_TRUE (state.getType().toString().equalsIgnoreCase ("PARAMETERS")) << "round " << round;
        ASSERT_EQ (state.getNumProperties(), 0) << "round " << round;
        ASSERT_EQ (state.getNumChildren(), 3) << "round " << round;

        for (const auto& child : state)
        {
            ASSERT_EQ (child.getType().toString(), "PARAM") << "round " << round;
            ASSERT_NE (processor.treeState.getParameter (child["id"].toString()), nullptr) << "round " << round;

            for (int i = 0; i < child.getNumProperties(); ++i)
                ASSERT_TRUE (child.getPropertyName (i) == juce::Identifier ("id")
                             || child.getPropertyName (i) == juce::Identifier ("value"))
                    << "round " << round;
        }

        const float values[] = { valueOf (processor, "gain"), valueOf (processor, "amount"), valueOf (processor, "Zeta") };
        const float members[] = { processor.gain.load(), processor.amount.load(), processor.zeta.load() };
        const char* ids[] = { "gain", "amount", "Zeta" };

        for (size_t i = 0; i < 3; ++i)
        {
            const auto range = processor.treeState.getParameterRange (ids[i]);
            ASSERT_TRUE (std::isfinite (values[i])) << ids[i] << " round " << round;
            ASSERT_GE (values[i], range.start) << ids[i] << " round " << round;
            ASSERT_LE (values[i], range.end) << ids[i] << " round " << round;
            // The members must equal the tree values exactly, so they were updated from the
            // restored tree.
            ASSERT_EQ (members[i], values[i]) << ids[i] << " round " << round;
        }

        juce::MemoryBlock resaved;
        processor.getStateInformation (resaved);
        TestProcessor other;
        // The resave goes to a fresh processor, which must accept it and read every value back
        // unchanged.
        ASSERT_TRUE (readStateBlock (other.treeState, resaved.getData(), (int) resaved.getSize())) << "round " << round;

        for (size_t i = 0; i < 3; ++i)
            ASSERT_EQ (valueOf (other, ids[i]), values[i]) << ids[i] << " round " << round;
    }

    // Enough of the mutated blocks still parse for the accepted path to be tried.
    EXPECT_GT (taken, 200);
}
