/*
 * Drives the chorus editor through a fixture that supplies an open editor and its processor. The
 * checks cover the fixed 800 × 400 size, each knob's bounds and default text, and typed text being
 * parsed, clamped to its range and passed to both the parameter tree and the processor.dsp
 * atomics. They also check that sliders and parameters follow each other both ways, that the baked
 * artwork is the background, and that an editor can be destroyed and reopened while the processor
 * lives on.
 */
#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace tarnwell::test;

namespace
{
using EditorFixture = PluginEditorFixture<HalvennaAnalogChorusAudioProcessor, HalvennaAnalogChorusAudioProcessorEditor>;
} // namespace

// Depth and mix are the two large 174-pixel knobs; the other five sit in a row of 80-pixel knobs
// about 120 pixels apart. Values print with two decimals, except zero, which prints as a bare 0.
TEST_F (EditorFixture, sevenKnobsInPlaceWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 400));

    const KnobFigures knobs[] = {
        { editor->depthSlider, { 79, 82, 174, 174 }, "30.00 %" },
        { editor->mixSlider, { 548, 82, 174, 174 }, "50.00 %" },
        { editor->inputSlider, { 121, 292, 80, 80 }, "0 dB" },
        { editor->rateSlider, { 241, 292, 80, 80 }, "0.60 Hz" },
        { editor->delaySlider, { 360, 292, 80, 80 }, "20.00 ms" },
        { editor->feedbackSlider, { 480, 292, 80, 80 }, "0 %" },
        { editor->outputSlider, { 599, 292, 80, 80 }, "0 dB" },
    };

    for (const auto& knob : knobs)
        ASSERT_NO_FATAL_FAILURE (expectKnob (knob.slider, knob.bounds, knob.text));
}

TEST_F (EditorFixture, typedTextIsAppliedAndLimited)
{
    type (editor->rateSlider, "3");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (rateID)->load(), 3.0f);
    EXPECT_FLOAT_EQ (processor.dsp.rateHz.load(), 3.0f);
    EXPECT_EQ (valueBoxOf (editor->rateSlider)->getText(), "3.00 Hz");

    type (editor->rateSlider, "9");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (rateID)->load(), 5.0f);

    // Unparsable text leaves the delay at 10, the low end of its range, rather than at the default
    // 20.
    type (editor->delaySlider, "abc");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (delayID)->load(), 10.0f);

    type (editor->inputSlider, "-6.5 dB");
    EXPECT_FLOAT_EQ (processor.dsp.inputGainDb.load(), -6.5f);
    EXPECT_EQ (valueBoxOf (editor->inputSlider)->getText(), "-6.50 dB");

    type (editor->depthSlider, "0");
    EXPECT_EQ (valueBoxOf (editor->depthSlider)->getText(), "0 %");
}

TEST_F (EditorFixture, knobsFollowTheParameters)
{
    setParameter (processor, mixID, 80.0f);
    EXPECT_DOUBLE_EQ (editor->mixSlider.getValue(), 80.0);
    EXPECT_EQ (valueBoxOf (editor->mixSlider)->getText(), "80.00 %");

    editor->feedbackSlider.setValue (45.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.dsp.feedbackPercent.load(), 45.0f);
}

TEST_F (EditorFixture, artworkIsTheBakedBackground)
{
    // The artwork is 1600 × 800, twice the editor's size, and the render over it comes out 800
    // wide.
    const auto artwork = expectBakedBackground (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size, 1600, 800);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (renderOverArtwork (*editor, "HalvennaAnalogChorus", artwork).getWidth(), 800);
}

TEST_F (EditorFixture, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->rateSlider.setValue (2.0, juce::sendNotificationSync);
    editor.reset();

    // The value is set while no editor exists, so the reopened editor must read the current
    // parameter, not the 2.0 it was closed at.
    setParameter (processor, rateID, 1.5f);
    EXPECT_FLOAT_EQ (processor.dsp.rateHz.load(), 1.5f);

    editor.reset (open());
    EXPECT_EQ (valueBoxOf (editor->rateSlider)->getText(), "1.50 Hz");
}
