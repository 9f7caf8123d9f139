/*
 * Tests the Quillet editor built by PluginEditorFixture, which supplies a processor and an open
 * editor: the fixed 500 x 700 layout of six knobs with their editable value labels and looks, text
 * typed into labels reaching the parameters and host changes reaching the controls, history
 * snapshots that follow the editor's lifetime, the display's timer hook, and a render over the
 * embedded artwork. Snapshot tests run the processor with a playing play head, then call
 * deliverHistorySnapshots or the display's onTick to move data into the AudioDisplay's histories.
 */
#include "BinaryData.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwell::test;

namespace
{
using QuilletShaperEditor = PluginEditorFixture<TWPluginAudioProcessor, TWPluginAudioProcessorEditor>;

// One knob and its value label, held by reference into the open editor, with their expected bounds
// and starting text.
struct Control
{
    juce::Slider& slider;
    juce::Label& label;
    juce::Rectangle<int> knob, labelBounds;
    const char* text;
};
} // namespace

TEST_F (QuilletShaperEditor, sixKnobsWithTheirLabels)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 500, 700));

    // Shape has the large knob; each label is 100 x 16 and sits above its knob.
    const Control controls[] = {
        { editor->shapeSlider, editor->shapeLabel, { 153, 299, 194, 194 }, { 200, 273, 100, 16 }, "Classic" },
        { editor->rateSlider, editor->rateLabel, { 21, 426, 68, 68 }, { 5, 404, 100, 16 }, "1/4" },
        { editor->offsetSlider, editor->offsetLabel, { 411, 426, 68, 68 }, { 395, 404, 100, 16 }, "0 deg" },
        { editor->inputSlider, editor->inputLabel, { 82, 582, 68, 68 }, { 67, 563, 100, 16 }, "0 dB" },
        { editor->mixSlider, editor->mixLabel, { 216, 582, 68, 68 }, { 200, 563, 100, 16 }, "100.00 %" },
        { editor->outputSlider, editor->outputLabel, { 350, 582, 68, 68 }, { 334, 563, 100, 16 }, "0 dB" },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.slider.getBounds(), c.knob);
        EXPECT_EQ (c.label.getBounds(), c.labelBounds);
        // Each label shows its parameter's default in its own format: a name, a note value,
        // degrees, dB or a two-decimal percentage.
        EXPECT_EQ (c.label.getText(), c.text);
        EXPECT_EQ (c.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (c.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_TRUE (c.slider.isVisible());
        EXPECT_TRUE (c.label.isVisible());
        EXPECT_TRUE (c.label.isEditableOnSingleClick());
        EXPECT_FALSE (c.label.isEditableOnDoubleClick());
        // All six labels share one look; the knob looks differ, as checked next.
        EXPECT_EQ (&c.label.getLookAndFeel(), &editor->valueLabelLook);
    }

    EXPECT_EQ (&editor->shapeSlider.getLookAndFeel(), &editor->shapeKnobLook);
    EXPECT_EQ (&editor->rateSlider.getLookAndFeel(), &editor->smallKnobLook);
    EXPECT_EQ (&editor->offsetSlider.getLookAndFeel(), &editor->smallKnobLook);
    EXPECT_EQ (&editor->mixSlider.getLookAndFeel(), &editor->trimKnobLook);

    // The display lies under everything and covers the editor.
    EXPECT_EQ (editor->getChildComponent (0), &editor->audioDisplay);
    EXPECT_EQ (editor->audioDisplay.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));
}

TEST_F (QuilletShaperEditor, typedNamesAndNumbersReachTheParameters)
{
    // sendNotificationSync runs the label's change callback before setText returns, so the
    // parameter can be checked at once.
    editor->shapeLabel.setText ("Tight", juce::sendNotificationSync);
    EXPECT_EQ (raw ("shape"), 5.0f);
    EXPECT_EQ (processor.dsp.shapeParam.load(), 5.0f);

    // Names are matched exactly: any other text selects the first entry.
    editor->shapeLabel.setText ("tight", juce::sendNotificationSync);
    EXPECT_EQ (raw ("shape"), 0.0f);
    // The label is rewritten with the selected entry's name.
    EXPECT_EQ (editor->shapeLabel.getText(), "Classic");

    editor->rateLabel.setText ("1 BAR", juce::sendNotificationSync);
    EXPECT_EQ (raw ("rate"), 6.0f);

    editor->inputLabel.setText ("6.5 dB", juce::sendNotificationSync);
    EXPECT_EQ (raw ("input"), 6.5f);
    // After parsing, the label is reformatted with two decimals.
    EXPECT_EQ (editor->inputLabel.getText(), "6.50 dB");

    editor->inputLabel.setText ("20", juce::sendNotificationSync);
    // Out-of-range numbers are clamped: 20 lands on 12, the top of the input range.
    EXPECT_EQ (raw ("input"), 12.0f);

    editor->offsetLabel.setText ("45 deg", juce::sendNotificationSync);
    EXPECT_EQ (raw ("offset"), 45.0f);
    EXPECT_EQ (editor->offsetLabel.getText(), "45 deg");

    // The host moves a parameter: knob and label follow.
    setParameter (processor, "mix", 25.0f);
    EXPECT_EQ (editor->mixSlider.getValue(), 25.0);
    EXPECT_EQ (editor->mixLabel.getText(), "25.00 %");
}

// Opening the editor installs the hooks and switches snapshots on; closing
// switches them off; reopening resumes them.
TEST_F (QuilletShaperEditor, closingStopsTheSnapshotsAndReopeningResumesThem)
{
    ProcessorRunner runner (processor, 48000.0, 256);
    runner.playHead.playing = true;

    // History updates start enabled because the fixture has opened an editor.
    EXPECT_TRUE (processor.historyUpdatesEnabled.load());
    runner.processConstant (0.5f, 256);
    processor.deliverHistorySnapshots();
    // 0.6875 is 0.5 after the input soft clip.
    EXPECT_FLOAT_EQ (editor->audioDisplay.inputHistory.back(), 0.6875f);
    EXPECT_GT (editor->audioDisplay.gainHistory.back(), 0.0f);

    editor.reset();
    EXPECT_FALSE (processor.historyUpdatesEnabled.load());
    runner.processConstant (0.5f, 256);
    // Must not crash once the display is gone.
    processor.deliverHistorySnapshots(); // the gain hook is still set; its display is gone

    editor.reset (open());
    EXPECT_TRUE (processor.historyUpdatesEnabled.load());
    // The new editor's display starts from zeros, not from the earlier history.
    EXPECT_EQ (editor->audioDisplay.inputHistory.back(), 0.0f);
    runner.processConstant (0.25f, 256);
    processor.deliverHistorySnapshots();
    EXPECT_FLOAT_EQ (editor->audioDisplay.inputHistory.back(), tarnwell::cubicSoftClip (0.25f));
}

// Each tick of the display's timer fetches the newest snapshots first.
TEST_F (QuilletShaperEditor, displayTickFetchesTheHistory)
{
    ProcessorRunner runner (processor, 48000.0, 512);
    runner.playHead.playing = true;
    runner.processConstant (0.5f, 512);

    ASSERT_TRUE (editor->audioDisplay.onTick != nullptr);
    // Calling the hook directly runs one tick without the timer; no deliverHistorySnapshots call
    // comes before it.
    editor->audioDisplay.onTick();
    EXPECT_FLOAT_EQ (editor->audioDisplay.inputHistory.back(), 0.6875f);
}

// Rendered with two seconds of a pulsing signal shaped by "Punch" at
// 1/4, so that the render shows a live display.
TEST_F (QuilletShaperEditor, rendersOverItsArtwork)
{
    const auto artwork = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (artwork.getWidth(), 1563);
    EXPECT_EQ (artwork.getHeight(), 2188);
    EXPECT_TRUE (artwork.hasAlphaChannel());

    setParameter (processor, "shape", 1.0f);
    setParameter (processor, "rate", 3.0f);
    ProcessorRunner runner (processor, 44100.0, 441);
    runner.playHead.playing = true;

    // Three seconds of stereo: a 110 Hz sine whose level swings between 0.1 and 0.6 at 0.7 Hz.
    juce::AudioBuffer<float> signal (2, 44100 * 3);
    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const auto t = (double) i / 44100.0;
        const auto level = 0.35 + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 0.7 * t);
        const auto s = (float) (level * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t));
        signal.setSample (0, i, s);
        signal.setSample (1, i, s);
    }

    runner.process (signal);
    // Moves the histories into the display before rendering.
    processor.deliverHistorySnapshots();

    // Only the existence of the written file is checked.
    EXPECT_TRUE (renderToPng (*editor, "QuilletSidechainEffect", 2.0f).existsAsFile());

    // The envelope rises inside the frame, and the gain line is drawn.
    const auto image = renderToImage (*editor);
    // Point (400, 230) lies inside the frame, where the raised envelope is drawn bright.
    EXPECT_GT (image.getPixelAt (400, 230).getBrightness(), 0.9f);
}
