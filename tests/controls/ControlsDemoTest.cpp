/*
 * Builds a window of three rotary knobs, each bound to an editable value label above it, and
 * checks the labels' first texts. It then renders the window to a PNG at twice its size and
 * samples the image. Each knob is painted by its own RotaryDotSlider look, while all three labels
 * share one ValueLabel look.
 */
#include "controls/RotaryDotSlider.h"
#include "controls/SliderLabelBinding.h"
#include "controls/ValueLabel.h"

#include "support/EditorRender.h"

#include <gtest/gtest.h>

using namespace tarnwell;

namespace
{
// Knobs in the three styles of the volume shaper's window, each with its
// value label above it, on a plain backdrop: written as a PNG to look at.
struct Demo : juce::Component
{
    Demo()
    {
        setSize (360, 260);

        // add sets the range 0 to 6 in steps of 1, so 3.0 picks the fourth name, "Short"; the rate
        // knob's 3.0 picks "1/8" in the same way.
        add (shape, shapeLabel, shapeLook, { 20, 50, 194, 194 }, 3.0);
        connectSliderAndLabel (shape, shapeLabel, SliderLabelFormat::choice, 0, {},
                               { "Classic", "Punch", "Quick", "Short", "Shorter", "Tight", "Tighter" });

        add (rate, rateLabel, rateLook, { 250, 50, 68, 68 }, 3.0);
        connectSliderAndLabel (rate, rateLabel, SliderLabelFormat::choice, 0, {},
                               { "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1 BAR" });

        // add sets the range 0 to 6, which clamps -3.5 to 0. The range is then widened and the
        // value set again, so that this knob really holds -3.5.
        add (input, inputLabel, darkLook, { 250, 170, 68, 68 }, -3.5);
        input.setRange (-24.0, 24.0, 0.01);
        input.setValue (-3.5, juce::dontSendNotification);
        // With two decimals and the suffix, -3.5 reads "-3.50 dB".
        connectSliderAndLabel (input, inputLabel, SliderLabelFormat::number, 2, " dB", {});
    }

    // Every slider and label is detached from its look before any member is destroyed.
    ~Demo() override
    {
        for (auto* slider : { &shape, &rate, &input })
            slider->setLookAndFeel (nullptr);

        for (auto* label : { &shapeLabel, &rateLabel, &inputLabel })
            label->setLookAndFeel (nullptr);
    }

    void add (juce::Slider& slider, juce::Label& label, RotaryDotSlider& look, juce::Rectangle<int> bounds, double value)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 6.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        slider.setBounds (bounds);
        addAndMakeVisible (slider);

        label.setLookAndFeel (&labelLook);
        label.setEditable (true);
        // The label is 80 wide, centred on the knob and 28 above its top: for the shape knob that
        // is x 77, y 22.
        label.setBounds (bounds.getCentreX() - 40, bounds.getY() - 28, 80, 20);
        addAndMakeVisible (label);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3a3f47)); }

    RotaryDotSlider shapeLook { juce::Colour (0xff870d0d), 2.0f, 0.07f, 0.1f };
    RotaryDotSlider rateLook { juce::Colour (0xff120c78), 2.0f, 0.1f, 0.2f };
    RotaryDotSlider darkLook { juce::Colours::black, 2.0f, 0.1f, 0.2f };
    ValueLabel labelLook { juce::Colour (0x4c000000), juce::Colours::white, 15.0f, 0.02f };

    juce::Slider shape, rate, input;
    juce::Label shapeLabel, rateLabel, inputLabel;
};
} // namespace

TEST (ControlsDemo, knobsWithTheirLabelsRenderToPng)
{
    Demo demo;
    EXPECT_EQ (demo.shapeLabel.getText(), "Short");
    EXPECT_EQ (demo.rateLabel.getText(), "1/8");
    EXPECT_EQ (demo.inputLabel.getText(), "-3.50 dB");

    const auto file = test::renderToPng (demo, "controls-demo", 2.0f);
    ASSERT_TRUE (file.existsAsFile());

    const auto image = juce::ImageFileFormat::loadFrom (file);
    // A 360 by 260 window rendered at scale 2 gives 720 by 520.
    ASSERT_EQ (image.getWidth(), 720);
    ASSERT_EQ (image.getHeight(), 520);
    // Each disc in its colour at the knob's centre; the backdrop between them.
    EXPECT_EQ (image.getPixelAt (2 * 117, 2 * 147), juce::Colour (0xff870d0d));
    // Each centre is the knob's origin plus half its side, as 20 + 97 = 117 and 50 + 97 = 147 for
    // the shape knob; here 250 + 34 = 284 and 50 + 34 = 84.
    EXPECT_EQ (image.getPixelAt (2 * 284, 2 * 84), juce::Colour (0xff120c78));
    EXPECT_EQ (image.getPixelAt (2 * 284, 2 * 204), juce::Colours::black);
    // x 230 lies between the shape knob's right edge at 214 and the small knobs' left edge at 250.
    EXPECT_EQ (image.getPixelAt (2 * 230, 2 * 140), juce::Colour (0xff3a3f47));
}
