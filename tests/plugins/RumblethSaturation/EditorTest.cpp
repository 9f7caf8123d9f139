#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwell::test;

namespace
{
using SaturationEditor = PluginEditorFixture<RumblethVocalSaturationPluginAudioProcessor,
                                             RumblethVocalSaturationPluginAudioProcessorEditor>;
} // namespace

TEST_F (SaturationEditor, threeKnobsWithValueBoxesToTheRight)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 400));

    struct Knob
    {
        juce::Slider& slider;
        juce::Rectangle<int> bounds;
        const char* text;
        const char* suffix;
    };

    const Knob knobs[] = {
        { editor->inputSlider, { 473, 59, 230, 230 }, "0.00 dB", " dB" },
        { editor->mixSlider, { 434, 249, 135, 135 }, "1.00", "" },
        { editor->outputSlider, { 607, 249, 135, 135 }, "0.00 dB", " dB" },
    };

    for (const auto& knob : knobs)
    {
        ASSERT_NO_FATAL_FAILURE (expectKnob (knob.slider, knob.bounds, knob.text, juce::Slider::TextBoxRight));
        EXPECT_EQ (knob.slider.getTextValueSuffix(), knob.suffix) << knob.text;
        EXPECT_DOUBLE_EQ (knob.slider.getInterval(), (double) 0.01f) << knob.text;

        // JUCE's TextBoxRight layout: the box at the right edge, centred.
        const auto box = valueBoxOf (knob.slider)->getBounds();
        EXPECT_EQ (box, juce::Rectangle<int> (knob.bounds.getWidth() - 80, (knob.bounds.getHeight() - 20) / 2, 80, 20));
    }

    expectOnlyTheThumbDrawn();
}

TEST_F (SaturationEditor, valueTextsFollowTheParameters)
{
    setParameter (processor, inputID, 12.5f);
    setParameter (processor, mixID, 0.75f);
    setParameter (processor, outputID, -6.0f);

    EXPECT_EQ (valueBoxOf (editor->inputSlider)->getText(), "12.50 dB");
    EXPECT_EQ (valueBoxOf (editor->mixSlider)->getText(), "0.75");
    EXPECT_EQ (valueBoxOf (editor->outputSlider)->getText(), "-6.00 dB");
    EXPECT_DOUBLE_EQ (editor->inputSlider.getValue(), 12.5);

    editor->outputSlider.setValue (-20.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (raw (outputID), -20.0f);
}

// The suffix may be typed or left out; the knob limits to the range.
TEST_F (SaturationEditor, typedTextIsAppliedAndLimited)
{
    const struct
    {
        juce::Slider& slider;
        const juce::String& id;
        const char* typed;
        float value;
        const char* shown;
    } cases[] = {
        { editor->inputSlider, inputID, "3", 3.0f, "3.00 dB" },
        { editor->inputSlider, inputID, "4.5 dB", 4.5f, "4.50 dB" },
        { editor->inputSlider, inputID, "99", 30.0f, "30.00 dB" },
        { editor->mixSlider, mixID, "0.25", 0.25f, "0.25" },
        { editor->mixSlider, mixID, "2", 1.0f, "1.00" },
        { editor->mixSlider, mixID, "abc", 0.0f, "0.00" },
        { editor->outputSlider, outputID, "-12 dB", -12.0f, "-12.00 dB" },
        { editor->outputSlider, outputID, "-50", -36.0f, "-36.00 dB" },
    };

    for (const auto& c : cases)
    {
        type (c.slider, c.typed);
        EXPECT_FLOAT_EQ (raw (c.id), c.value) << c.typed;
        EXPECT_EQ (valueBoxOf (c.slider)->getText(), c.shown) << c.typed;
    }
}

// The artwork is 1600 x 800 RGB, and each knob face lies under the thumb
// JUCE draws: at the minimum the white thumb sits on the face's cap, at
// 1.2 pi from twelve o'clock on the thumb's path.
TEST_F (SaturationEditor, artworkAndThumbsLineUp)
{
    const auto artwork = expectBakedBackground (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size, 1600, 800);
    ASSERT_TRUE (artwork.isValid());

    setParameter (processor, inputID, 0.0f);
    setParameter (processor, mixID, 0.0f);
    setParameter (processor, outputID, -36.0f);

    const auto file = renderToPng (*editor, "RumblethSaturation", 2.0f);
    EXPECT_TRUE (file.existsAsFile());
    const auto rendered = renderToImage (*editor, 2.0f);

    struct Dial
    {
        float cx, cy, thumbPath;
    };

    // Centre of the dial left of the box, radius min(w - 80, h) / 2 - 10,
    // the thumb's path 4 points inside it.
    for (const auto& dial : { Dial { 548.0f, 174.0f, 61.0f }, Dial { 461.5f, 316.5f, 13.5f }, Dial { 634.5f, 316.5f, 13.5f } })
    {
        const auto angle = 1.2f * juce::MathConstants<float>::pi;
        const auto x = 2.0f * (dial.cx + dial.thumbPath * std::sin (angle));
        const auto y = 2.0f * (dial.cy - dial.thumbPath * std::cos (angle));

        EXPECT_EQ (rendered.getPixelAt ((int) x, (int) y), juce::Colours::white) << dial.cx;

        // The face is centred on the dial: the artwork is the same at the
        // thumb's point and at its mirror image across the centre, and the
        // cap there differs from the bare panel beside the knob.
        const auto face = artwork.getPixelAt ((int) x, (int) y);
        const auto mirrored = artwork.getPixelAt ((int) (4.0f * dial.cx - x), (int) y);
        EXPECT_NEAR (face.getBrightness(), mirrored.getBrightness(), 0.02f) << dial.cx;
        const auto panel = artwork.getPixelAt ((int) (2.0f * (dial.cx - dial.thumbPath - 20.0f)), (int) y);
        EXPECT_NE (face, panel) << dial.cx;

        // And the centre is not touched by any value box or thumb.
        EXPECT_EQ (rendered.getPixelAt ((int) (2.0f * dial.cx), (int) (2.0f * dial.cy)),
                   artwork.getPixelAt ((int) (2.0f * dial.cx), (int) (2.0f * dial.cy)));
    }
}

TEST_F (SaturationEditor, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->inputSlider.setValue (8.0, juce::sendNotificationSync);
    editor.reset();

    setParameter (processor, inputID, 15.0f);
    EXPECT_FLOAT_EQ (raw (inputID), 15.0f);

    editor.reset (open());
    EXPECT_EQ (valueBoxOf (editor->inputSlider)->getText(), "15.00 dB");
}
