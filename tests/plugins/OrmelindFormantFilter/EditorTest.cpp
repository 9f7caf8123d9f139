/*
 * Drives the formant filter's editor through the same fixture used for the chorus editor. The
 * checks cover the fixed 800 × 400 size, seven knobs with their bounds and default texts, and
 * value boxes drawn without an outline over the artwork. They also cover typed text being parsed,
 * clamped and passed to both the tree and the processor.dsp atomics, sliders and parameters
 * following each other, the baked background, and an editor reopened after a parameter moved while
 * it was closed.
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
using OrmelindFormantEditor = PluginEditorFixture<OrmelindFormantFilterAudioProcessor, OrmelindFormantFilterAudioProcessorEditor>;
} // namespace

TEST_F (OrmelindFormantEditor, sevenKnobsInPlaceWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 400));

    // Width prints as a bare number with no unit, and mix starts at 100 % rather than a middle
    // value.
    const KnobFigures knobs[] = {
        { editor->widthSlider, { 79, 82, 174, 174 }, "5.00" },
        { editor->mixSlider, { 548, 82, 174, 174 }, "100.00 %" },
        { editor->inputSlider, { 121, 292, 80, 80 }, "0 dB" },
        { editor->aVowelSlider, { 241, 292, 80, 80 }, "0 %" },
        { editor->eeVowelSlider, { 360, 292, 80, 80 }, "0 %" },
        { editor->uVowelSlider, { 480, 292, 80, 80 }, "0 %" },
        { editor->outputSlider, { 599, 292, 80, 80 }, "0 dB" },
    };

    for (const auto& knob : knobs)
    {
        ASSERT_NO_FATAL_FAILURE (expectKnob (knob.slider, knob.bounds, knob.text));
        // The value box is looked up so its label colour can be checked as well as the slider's
        // own text-box colour.
        auto* box = valueBoxOf (knob.slider);

        // No outline around the value box over the artwork.
        EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentWhite);
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colours::transparentWhite) << knob.text;
    }
}

TEST_F (OrmelindFormantEditor, typedTextIsAppliedAndLimited)
{
    // 12 lies above the width's top, so it clamps to 10, and both the dsp atomic and the value box
    // show 10.
    type (editor->widthSlider, "12");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (widthID)->load(), 10.0f);
    EXPECT_FLOAT_EQ (processor.dsp.widthQ.load(), 10.0f);
    EXPECT_EQ (valueBoxOf (editor->widthSlider)->getText(), "10.00");

    type (editor->aVowelSlider, "50 %");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (aVowelID)->load(), 50.0f);
    EXPECT_FLOAT_EQ (processor.dsp.aVowelPercent.load(), 50.0f);
    EXPECT_EQ (valueBoxOf (editor->aVowelSlider)->getText(), "50.00 %");

    // Unparsable text leaves the ee vowel at 0.
    type (editor->eeVowelSlider, "abc");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (eeVowelID)->load(), 0.0f);

    type (editor->outputSlider, "-6.5 dB");
    EXPECT_FLOAT_EQ (processor.dsp.outputGainDb.load(), -6.5f);
    EXPECT_EQ (valueBoxOf (editor->outputSlider)->getText(), "-6.50 dB");

    type (editor->mixSlider, "0");
    EXPECT_EQ (valueBoxOf (editor->mixSlider)->getText(), "0 %");
}

TEST_F (OrmelindFormantEditor, knobsFollowTheParameters)
{
    // The slider follows a parameter set from outside, and a slider move reaches the dsp atomic
    // synchronously.
    setParameter (processor, uVowelID, 80.0f);
    EXPECT_DOUBLE_EQ (editor->uVowelSlider.getValue(), 80.0);
    EXPECT_EQ (valueBoxOf (editor->uVowelSlider)->getText(), "80.00 %");

    editor->inputSlider.setValue (-12.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.dsp.inputGainDb.load(), -12.0f);
}

TEST_F (OrmelindFormantEditor, artworkIsTheBakedBackground)
{
    // The second baked image is also 1600 × 800, twice the editor's size, and the render over it
    // comes out 800 wide.
    const auto artwork = expectBakedBackground (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size, 1600, 800);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (renderOverArtwork (*editor, "OrmelindFormantFilter", artwork).getWidth(), 800);
}

TEST_F (OrmelindFormantEditor, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->eeVowelSlider.setValue (20.0, juce::sendNotificationSync);
    editor.reset();

    // The value is set while no editor exists, so the reopened editor must show 35.00 % rather
    // than the 20 it was closed at.
    setParameter (processor, eeVowelID, 35.0f);
    EXPECT_FLOAT_EQ (processor.dsp.eeVowelPercent.load(), 35.0f);

    editor.reset (open());
    EXPECT_EQ (valueBoxOf (editor->eeVowelSlider)->getText(), "35.00 %");
}
