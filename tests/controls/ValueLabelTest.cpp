/*
 * Tests for the ValueLabel look-and-feel in two parts: the embedded font must have a real glyph
 * for every character the editors display, and labels drawn with the look must show the expected
 * pixels. Each rendering test draws a label to an image through test::renderToImage and reads
 * pixels back. textArea finds where the text landed, onlyBox checks that nothing but the box was
 * drawn, and sameImage compares two renders. The fixture gives the look to an editable 80 x 20
 * label and takes it away again in its destructor. Tests that prepare extra labels take the look
 * away from those themselves.
 */
#include "controls/ValueLabel.h"

#include "controls/DMSansRegular.h"
#include "support/EditorRender.h"

#include <gtest/gtest.h>

using namespace tarnwell;

namespace
{
// Translucent black in JUCE's ARGB layout, with alpha 0x4c and zero RGB; onlyBox compares rendered
// pixels to this exactly.
const juce::Colour boxColour (0x4c000000);

// Texts the editors using the labels show.
const char* const editorTexts[] = {
    "1/8 D", "-12.00 dB", "0 dB", "100.00 %", "45 deg", "1 BAR", "1/64 T", "1/2",
    "Classic", "Punch", "Quick", "Short", "Shorter", "Tight", "Tighter",
    "1.50 kHz", "440 Hz", "OFF", "12.5 ms", "1.50 s", "0.5 %",
};

// Builds a new typeface from the embedded bytes on each call.
juce::Typeface::Ptr embeddedTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (fonts::dmSansRegular, static_cast<size_t> (fonts::dmSansRegularSize));
}

// Gets the outline of the first glyph the typeface maps the character to, or an empty path when it
// maps to none.
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

    juce::Path outline;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), outline);
    return outline;
}

// The area covered by the label's text: pixels lighter than the dark box.
juce::Rectangle<int> textArea (const juce::Image& image)
{
    juce::Rectangle<int> area;

    // Scans every pixel and grows a bounding rectangle around each one that passes the red
    // threshold; an image with no such pixel gives an empty rectangle.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getRed() > 128)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    return area;
}

// Images of different bounds never match; otherwise every pixel must be identical, so one
// antialiasing difference is enough to fail.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Any pixel differing from boxColour, including a faint antialiased edge of text, makes this
// false.
bool onlyBox (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != boxColour)
                return false;

    return true;
}

// The look both editors create, on an editable 80 x 20 label.
struct ValueLabelFixture : ::testing::Test
{
    // Every test starts with the fixture's label already sized, editable and using the look.
    ValueLabelFixture() { prepare (label, 80, 20); }
    // Takes the look away from the label so no component still refers to it when the fixture is
    // destroyed.
    ~ValueLabelFixture() override { label.setLookAndFeel (nullptr); }

    void prepare (juce::Label& l, int width, int height)
    {
        l.setLookAndFeel (&look);
        l.setEditable (true);
        l.setSize (width, height);
    }

    juce::Image render (juce::Label& l) { return test::renderToImage (l); }

    // Box colour, text colour, font height 15 and kerning 0.02; the font test checks the last two
    // through getLabelFont.
    ValueLabel look { boxColour, juce::Colours::white, 15.0f, 0.02f };
    juce::Label label;
};
} // namespace

TEST (EmbeddedFont, isDMSansRegularWithGlyphsForEveryEditorText)
{
    // An empty font blob would make every following check meaningless, so this stops the test.
    ASSERT_GT (fonts::dmSansRegularSize, 0);
    const auto* bytes = fonts::dmSansRegular;
    EXPECT_EQ (juce::String::toHexString (bytes, 4, 0), "00010000"); // TrueType outlines

    const auto typeface = embeddedTypeface();
    ASSERT_NE (typeface, nullptr);
    // The test prints the actual name when it does not match.
    EXPECT_TRUE (typeface->getName().startsWith ("DM Sans")) << typeface->getName();
    EXPECT_EQ (typeface->getStyle(), "Regular");

    // A character the latin subset lacks gets the font's missing-glyph box.
    const auto missing = outlineOf (*typeface, 0x4e00).toString();
    ASSERT_TRUE (missing.isNotEmpty());

    for (const auto* text : editorTexts)
    {
        for (const auto character : juce::String (text))
        {
            const auto outline = outlineOf (*typeface, character);
            SCOPED_TRACE (juce::String (text) + ": '" + juce::String::charToString (character) + "'");

            // A space has no outline of its own, but it must still take up width.
            if (character == ' ')
            {
                EXPECT_TRUE (outline.isEmpty());
                EXPECT_GT (juce::Font (typeface).getStringWidthFloat (" "), 0.0f);
            }
            else
            {
                EXPECT_FALSE (outline.isEmpty());
                // A glyph that matches the missing-glyph outline would show as a box, not as the
                // character.
                EXPECT_NE (outline.toString(), missing);
            }
        }
    }
}

// A second look with a different height and kerning must return the same typeface pointer. The
// label's own 40 pt bold font must also have no effect.
TEST_F (ValueLabelFixture, everyLabelAndItsEditorShareOneFont)
{
    ValueLabel other { juce::Colours::red, juce::Colours::blue, 30.0f, 0.0f };
    label.setFont (juce::Font (40.0f, juce::Font::bold));

    const auto font = look.getLabelFont (label);
    EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.02f);
    // Pointer equality shows that both looks use one shared typeface and do not each build their
    // own.
    EXPECT_EQ (font.getTypefacePtr(), other.getLabelFont (label).getTypefacePtr());
    EXPECT_TRUE (font.getTypefacePtr()->getName().startsWith ("DM Sans"));

    // The text editor created for editing must get the same typeface and height as the drawn
    // label.
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getFont().getTypefacePtr(), font.getTypefacePtr());
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 15.0f);
    // Passing true throws away anything typed, which leaves the label text unchanged.
    label.hideEditor (true);
}

TEST_F (ValueLabelFixture, emptyTextIsOnlyTheTranslucentBox)
{
    EXPECT_TRUE (onlyBox (render (label)));
}

// Checks that text is centred in the label. The left and right margins may differ by up to 2 px
// and the top and bottom by up to 3. The glyph height must stay under the 15 px font height. The
// top row and the left column through the text centre must still show only the box.
TEST_F (ValueLabelFixture, textIsCentredInWhite)
{
    label.setText ("-12.00 dB", juce::dontSendNotification);
    const auto image = render (label);
    const auto area = textArea (image);

    ASSERT_FALSE (area.isEmpty());
    EXPECT_NEAR (area.getX(), label.getWidth() - area.getRight(), 2);
    EXPECT_NEAR (area.getY(), label.getHeight() - area.getBottom(), 3);
    EXPECT_LT (area.getHeight(), 15);
    EXPECT_EQ (image.getPixelAt (area.getCentreX(), 0), boxColour);
    EXPECT_EQ (image.getPixelAt (0, area.getCentreY()), boxColour);

    // At least one pixel on the centre row must reach full red (255), which shows the text is
    // drawn in opaque white and not tinted by the box.
    juce::uint8 brightest = 0;
    for (int x = area.getX(); x < area.getRight(); ++x)
        brightest = std::max (brightest, image.getPixelAt (x, area.getCentreY()).getRed());
    EXPECT_EQ (brightest, 255);
}

// The same long text is drawn in a 400-wide label, where it fits, and in a 60-wide one. Equal ink
// heights show the narrow label kept it on one line, and its width of 60 or less shows the text
// was squeezed.
TEST_F (ValueLabelFixture, longTextIsSqueezedOntoOneLine)
{
    const juce::String text ("Shorter Tighter Classic Punch");
    juce::Label wide;
    prepare (wide, 400, 40);
    prepare (label, 60, 40);
    wide.setText (text, juce::dontSendNotification);
    label.setText (text, juce::dontSendNotification);

    const auto squeezed = textArea (render (label));
    const auto natural = textArea (render (wide));
    // Takes the look away from wide before any assertion can return early.
    wide.setLookAndFeel (nullptr);

    ASSERT_FALSE (squeezed.isEmpty());
    EXPECT_EQ (squeezed.getHeight(), natural.getHeight()); // one line, not wrapped onto two
    EXPECT_LE (squeezed.getWidth(), 60);
    EXPECT_GT (natural.getWidth(), 60);
}

// Calls drawLabel directly while the editor is open so that only the look's drawing is captured.
// The editor's own drawing is left out.
TEST_F (ValueLabelFixture, whileEditingOnlyTheBoxIsDrawn)
{
    label.setText ("45 deg", juce::dontSendNotification);
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());

    juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
    {
        juce::Graphics g (image);
        look.drawLabel (g, label);
    }
    EXPECT_TRUE (onlyBox (image));

    label.getCurrentTextEditor()->setText ("90 deg", false);
    // Passing false commits the typed text; the next render must show text again.
    label.hideEditor (false);
    EXPECT_EQ (label.getText(), "90 deg");
    EXPECT_FALSE (textArea (render (label)).isEmpty());
}

// A label with its own font, colours, justification, border and disabled state must render pixel
// for pixel the same as the plain label.
TEST_F (ValueLabelFixture, labelsOwnFontColoursAndLayoutAreIgnored)
{
    juce::Label styled;
    prepare (styled, 80, 20);
    styled.setFont (juce::Font (30.0f, juce::Font::italic));
    styled.setColour (juce::Label::textColourId, juce::Colours::red);
    styled.setColour (juce::Label::backgroundColourId, juce::Colours::green);
    styled.setColour (juce::Label::outlineColourId, juce::Colours::yellow);
    styled.setJustificationType (juce::Justification::topLeft);
    styled.setBorderSize (juce::BorderSize<int> (5));
    styled.setEnabled (false);

    label.setText ("100.00 %", juce::dontSendNotification);
    styled.setText ("100.00 %", juce::dontSendNotification);

    EXPECT_TRUE (sameImage (render (label), render (styled)));
    styled.setLookAndFeel (nullptr);
}
