#include "controls/RotaryDotSlider.h"

#include "support/EditorRender.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwell;

namespace
{
// JUCE's default rotary range, which the editors keep.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

struct GeometryCase
{
    int x, y, width, height;
    float arcInset, dotSize;
    float radius, arcRadius, lineWidth, centreX, centreY, dotDiameter;
};

// The point at `angle` (clockwise from twelve o'clock) on a circle.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

juce::Colour pixel (const juce::Image& image, juce::Point<float> at)
{
    return image.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y));
}

bool isWhite (juce::Colour colour)
{
    return colour.getAlpha() == 255 && colour.getBrightness() > 0.95f;
}

// A 68 x 68 knob without text box, values 0 to 1, painted by `look`.
struct Knob
{
    explicit Knob (juce::LookAndFeel& look, double value = 0.5)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, 68, 68);
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    juce::Image render() { return test::renderToImage (slider); }

    juce::Slider slider;
};
} // namespace

TEST (RotaryDotSlider, geometryOfTheEditorsKnobs)
{
    const GeometryCase cases[] = {
        // The volume shaper's small knobs and its shape knob.
        { 0, 0, 68, 68, 0.1f, 0.2f, 24.0f, 17.2f, 8.0f, 34.0f, 34.0f, 13.6f },
        { 0, 0, 194, 194, 0.07f, 0.1f, 87.0f, 73.42f, 8.0f, 97.0f, 97.0f, 19.4f },
        // Not square: the smaller side sets the radius, the width the inset.
        { 0, 0, 100, 40, 0.1f, 0.2f, 10.0f, 0.0f, 5.0f, 50.0f, 20.0f, 20.0f },
        // The margin leaves nothing: the arc radius goes negative as it is.
        { 0, 0, 20, 20, 0.1f, 0.2f, 0.0f, -2.0f, 0.0f, 10.0f, 10.0f, 4.0f },
        { 0, 0, 12, 50, 0.1f, 0.2f, 0.0f, -1.2f, 0.0f, 10.0f, 25.0f, 2.4f },
        // x and y move the arcs and the dot.
        { 5, 7, 68, 68, 0.1f, 0.2f, 24.0f, 17.2f, 8.0f, 39.0f, 41.0f, 13.6f },
    };

    for (const auto& c : cases)
    {
        const RotaryDotSlider look (juce::Colours::black, 2.0f, c.arcInset, c.dotSize);
        const auto g = look.geometry (c.x, c.y, c.width, c.height, 0.5f, startAngle, endAngle);
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.x) + ", " + juce::String (c.y));

        EXPECT_FLOAT_EQ (g.radius, c.radius);
        EXPECT_NEAR (g.arcRadius, c.arcRadius, 1.0e-5f);
        EXPECT_FLOAT_EQ (g.lineWidth, c.lineWidth);
        EXPECT_FLOAT_EQ (g.centre.x, c.centreX);
        EXPECT_FLOAT_EQ (g.centre.y, c.centreY);
        EXPECT_FLOAT_EQ (g.dot.getWidth(), c.dotDiameter);
        EXPECT_FLOAT_EQ (g.dot.getHeight(), c.dotDiameter);
        // Disc and ring stay on the component's origin whatever x and y are.
        EXPECT_EQ (g.disc, juce::Rectangle<float> (1.0f, 1.0f, static_cast<float> (c.width) - 2.0f, static_cast<float> (c.height) - 2.0f));
    }
}

TEST (RotaryDotSlider, dotFollowsTheProportionAlongTheRange)
{
    const RotaryDotSlider look (juce::Colours::black, 2.0f, 0.1f, 0.2f);
    const juce::Point<float> centre (34.0f, 34.0f);

    const std::pair<float, float> cases[] = {
        { 0.0f, startAngle }, { 1.0f, endAngle }, { 0.5f, juce::MathConstants<float>::twoPi }, { 0.25f, 1.6f * juce::MathConstants<float>::pi },
    };

    for (const auto& [proportion, angle] : cases)
    {
        const auto g = look.geometry (0, 0, 68, 68, proportion, startAngle, endAngle);
        const auto expected = onCircle (centre, 17.2f, angle);

        EXPECT_FLOAT_EQ (g.toAngle, angle) << proportion;
        EXPECT_NEAR (g.dot.getCentreX(), expected.x, 1.0e-4f) << proportion;
        EXPECT_NEAR (g.dot.getCentreY(), expected.y, 1.0e-4f) << proportion;
    }

    // At the top of the range the dot sits straight above the centre.
    const auto top = look.geometry (0, 0, 68, 68, 0.5f, startAngle, endAngle);
    EXPECT_NEAR (top.dot.getCentreX(), 34.0f, 1.0e-4f);
    EXPECT_NEAR (top.dot.getCentreY(), 34.0f - 17.2f, 1.0e-4f);

    // A negative arc radius puts the dot on the opposite side of the centre.
    const auto tiny = look.geometry (0, 0, 20, 20, 0.5f, startAngle, endAngle);
    EXPECT_NEAR (tiny.dot.getCentreY(), 12.0f, 1.0e-4f);
}

TEST (RotaryDotSlider, setsOnlyTheThumbAndTransparentArcColours)
{
    const RotaryDotSlider look (juce::Colour (0xff870d0d), 2.0f, 0.07f, 0.1f);

    EXPECT_EQ (look.findColour (juce::Slider::thumbColourId), juce::Colours::white);
    EXPECT_EQ (look.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (look.findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0x00ffffff));
}

TEST (RotaryDotSlider, layoutIsTheClassicOne)
{
    RotaryDotSlider look (juce::Colours::black, 2.0f, 0.1f, 0.2f);
    juce::LookAndFeel_V2 classic;

    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setBounds (0, 0, 80, 120);

    const auto ours = look.getSliderLayout (slider);
    const auto theirs = classic.getSliderLayout (slider);
    EXPECT_EQ (ours.sliderBounds, theirs.sliderBounds);
    EXPECT_EQ (ours.textBoxBounds, theirs.textBoxBounds);
}

TEST (RotaryDotSlider, paintsDiscDotAndRingWithTransparentArcs)
{
    const auto disc = juce::Colour (0xff120c78);
    RotaryDotSlider look (disc, 2.0f, 0.1f, 0.2f);
    Knob knob (look, 0.5);
    const auto image = knob.render();
    const juce::Point<float> centre (34.0f, 34.0f);

    EXPECT_EQ (pixel (image, centre), disc);
    // The dot at twelve o'clock, white.
    EXPECT_EQ (pixel (image, { 34.0f, 34.0f - 17.2f }), juce::Colours::white);
    // On both arcs, away from the dot: the disc shows through.
    EXPECT_EQ (pixel (image, onCircle (centre, 17.2f, 1.5f * juce::MathConstants<float>::pi)), disc);
    EXPECT_EQ (pixel (image, onCircle (centre, 17.2f, 2.5f * juce::MathConstants<float>::pi)), disc);
    // The white ring on the disc's edge, two pixels thick.
    EXPECT_TRUE (isWhite (pixel (image, { 1.0f, 34.0f })));
    EXPECT_TRUE (isWhite (pixel (image, { 34.0f, 66.0f })));
    // Corners outside the disc stay empty.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (RotaryDotSlider, sliderColoursOverrideTheArcsAndDotButNotDiscOrRing)
{
    RotaryDotSlider look (juce::Colours::black, 2.0f, 0.1f, 0.2f);
    const juce::Point<float> centre (34.0f, 34.0f);
    const auto onValueArc = onCircle (centre, 17.2f, 1.5f * juce::MathConstants<float>::pi);
    const auto onBackgroundOnly = onCircle (centre, 17.2f, 2.5f * juce::MathConstants<float>::pi);
    const auto dotCentre = juce::Point<float> (34.0f, 34.0f - 17.2f);

    for (const bool enabled : { true, false })
    {
        Knob knob (look, 0.5);
        knob.slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::lime);
        knob.slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        knob.slider.setColour (juce::Slider::thumbColourId, juce::Colours::blue);

        // Disabled through its parent: the value arc goes, nothing is dimmed.
        juce::Component parent;
        parent.addAndMakeVisible (knob.slider);
        parent.setEnabled (enabled);
        const auto image = knob.render();
        SCOPED_TRACE (enabled ? "enabled" : "disabled");

        EXPECT_EQ (pixel (image, onValueArc), enabled ? juce::Colours::red : juce::Colours::lime);
        EXPECT_EQ (pixel (image, onBackgroundOnly), juce::Colours::lime);
        EXPECT_EQ (pixel (image, dotCentre), juce::Colours::blue);
        EXPECT_EQ (pixel (image, centre), juce::Colours::black);
        EXPECT_TRUE (isWhite (pixel (image, { 1.0f, 34.0f })));
    }
}

TEST (RotaryDotSlider, valueArcStartsAtTheStartOfTheRange)
{
    RotaryDotSlider look (juce::Colours::black, 2.0f, 0.1f, 0.2f);
    const juce::Point<float> centre (34.0f, 34.0f);
    // Three o'clock: covered by the value arc only beyond about 0.8 of the range.
    const auto threeOClock = onCircle (centre, 17.2f, 2.5f * juce::MathConstants<float>::pi);

    for (const auto& [value, expected] : { std::pair { 0.0, juce::Colours::black }, std::pair { 1.0, juce::Colours::red } })
    {
        Knob knob (look, value);
        knob.slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        EXPECT_EQ (pixel (knob.render(), threeOClock), expected) << value;
    }
}
