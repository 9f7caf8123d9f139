/*
 * Tests the degrader's editor against a fixture that supplies a processor and an open editor: its
 * fixed 600 by 400 size, the one rotary knob and its editable value label, typed label text
 * flowing into the parameter and the processor's own value, pixels of the editor drawn over its
 * artwork, and editors opened and closed on one processor. Label edits are sent synchronously, so
 * each check sees the parameter already updated.
 */
#include "BinaryData.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace tarnwell::test;

namespace
{
using ZorbixDegraderEditor = PluginEditorFixture<TWPluginAudioProcessor, TWPluginAudioProcessorEditor>;
} // namespace

TEST_F (ZorbixDegraderEditor, oneKnobWithItsLabel)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 600, 400));

    auto& slider = editor->degradeSlider;
    auto& label = editor->degradeLabel;
    // The knob's centre is (357 + 78, 135 + 78) = (435, 213), the pixel the rendering test
    // samples.
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (357, 135, 157, 157));
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (400, 110, 72, 16));
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (slider.getRange(), juce::Range<double> (1.0, 100.0));
    EXPECT_TRUE (slider.isVisible());
    EXPECT_TRUE (label.isVisible());
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    EXPECT_EQ (&slider.getLookAndFeel(), &editor->degradeKnobLook);
    EXPECT_EQ (&label.getLookAndFeel(), &editor->valueLabelLook);

    // The default of 100 is shown with one decimal and a percent sign.
    EXPECT_EQ (label.getText(), "100.0 %");
}

// Each case starts from the default, 100.
TEST_F (ZorbixDegraderEditor, typedTextSetsTheKnob)
{
    struct Case
    {
        const char* typed;
        float value;
        const char* shown;
    };

    const Case cases[] = {
        { "50", 50.0f, "50.0 %" },
        { "50 %", 50.0f, "50.0 %" },
        { "0.5", 1.0f, "1.0 %" },   // below the range: the minimum
        { "loud", 1.0f, "1.0 %" },  // no number reads as 0
        { "12.34", 12.3f, "12.3 %" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        setParameter (processor, "degrade", 100.0f);
        ASSERT_EQ (editor->degradeLabel.getText(), "100.0 %");

        // A synchronous notification runs the label's listener before setText returns; an
        // asynchronous one would leave the parameter at 100 for the checks below.
        editor->degradeLabel.setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (raw ("degrade"), c.value);
        EXPECT_FLOAT_EQ (processor.degradeValue.load(), c.value);
        // The label is rewritten from the stored value, so "12.34" shows as "12.3 %" and "loud" as
        // the minimum, "1.0 %".
        EXPECT_EQ (editor->degradeLabel.getText(), c.shown);
    }

    // The host moves the parameter: knob and label follow.
    setParameter (processor, "degrade", 25.0f);
    EXPECT_EQ (editor->degradeSlider.getValue(), 25.0);
    EXPECT_EQ (editor->degradeLabel.getText(), "25.0 %");
}

// The knob's disc and ring are the artwork's: only the white dot is drawn,
// at the end of its travel for 100.
TEST_F (ZorbixDegraderEditor, rendersOverItsArtwork)
{
    // The artwork is twice the editor's size in each direction, 1200 by 800.
    const auto artwork = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (artwork.getWidth(), 1200);
    EXPECT_EQ (artwork.getHeight(), 800);
    EXPECT_TRUE (artwork.hasAlphaChannel());

    const auto rendered = renderOverArtwork (*editor, "ZorbixSampleRateDegrader", artwork);

    // The knob's centre shows the artwork's green disc, since the editor draws nothing there.
    const auto centre = rendered.getPixelAt (435, 213);
    EXPECT_GT (centre.getGreen(), centre.getRed() + 40);
    EXPECT_GT (centre.getGreen(), centre.getBlue() + 40);

    // The white dot sits at the end of its travel, as 100 is the top of the range.
    const auto dot = rendered.getPixelAt (469, 260);
    EXPECT_GT (dot.getBrightness(), 0.95f);
    EXPECT_LT (dot.getSaturation(), 0.05f);
}

TEST (ZorbixDegraderEditorLifetime, opensAndClosesRepeatedly)
{
    TWPluginAudioProcessor processor;
    for (int i = 0; i < 3; ++i)
    {
        // Each editor is destroyed at the end of its iteration, before the next one is created.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (dynamic_cast<TWPluginAudioProcessorEditor*> (editor.get()), nullptr);
    }
}
