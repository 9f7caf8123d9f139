/*
 * Checks the bit crusher editor through a fixture that owns a processor and an open editor. It
 * checks the fixed 800 by 500 size, where the three knobs sit and how they format their values,
 * text typed into them, limited to each range and passed on to the processor's smoothers, and
 * dragging a knob. It also checks that the background is the artwork drawn at half its 1600 by
 * 1000 size, and that closing and reopening the editor keeps parameter values. Values are set on
 * the processor with setParameter, read back with raw, and compared with the sliders' text.
 */
#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace tarnwell::test;
using Editor = GrainwickVocalBitCrusherPluginAudioProcessorEditor;

namespace
{
using GrainwickBitcrusherEditor = PluginEditorFixture<GrainwickVocalBitCrusherPluginAudioProcessor, Editor>;
} // namespace

TEST_F (GrainwickBitcrusherEditor, threeKnobsInPlaceWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 500));

    // The texts are the default values: 0 for bit depth and volume, 100 for mix.
    const KnobFigures knobs[] = {
        { editor->bitDepthSlider, { 45, 120, 210, 210 }, "0.00 %" },
        { editor->volumeSlider, { 543, 176, 96, 96 }, "0.00 dB" },
        { editor->mixSlider, { 658, 176, 96, 96 }, "100.00 %" },
    };

    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.text);
        expectKnob (knob.slider, knob.bounds, knob.text);
        EXPECT_EQ (knob.slider.getParentComponent(), editor.get());
        // An interval of 0.01 goes with the two decimals shown in each value box.
        EXPECT_FLOAT_EQ ((float) knob.slider.getInterval(), 0.01f);
    }

    EXPECT_EQ (editor->bitDepthSlider.getMaximum(), 100.0);
    EXPECT_EQ (editor->volumeSlider.getMaximum(), 24.0);
    EXPECT_EQ (editor->mixSlider.getMaximum(), 100.0);

    expectOnlyTheThumbDrawn();
}

TEST_F (GrainwickBitcrusherEditor, valueBoxesShowTwoDecimalsAndTheSuffix)
{
    setParameter (processor, bitDepthCrushID, 37.5f);
    setParameter (processor, volumeID, 6.0f);
    setParameter (processor, mixID, 100.0f);

    EXPECT_EQ (textOf (editor->bitDepthSlider), "37.50 %");
    EXPECT_EQ (textOf (editor->volumeSlider), "6.00 dB");
    EXPECT_EQ (textOf (editor->mixSlider), "100.00 %");
}

TEST_F (GrainwickBitcrusherEditor, typedTextIsAppliedAndLimited)
{
    // Each type call enters the text as a user would; a suffix such as " dB" is accepted along
    // with a bare number.
    type (editor->bitDepthSlider, "37.5");
    EXPECT_EQ (raw (bitDepthCrushID), 37.5f);
    EXPECT_EQ (textOf (editor->bitDepthSlider), "37.50 %");

    type (editor->volumeSlider, "12 dB");
    EXPECT_EQ (raw (volumeID), 12.0f);
    EXPECT_EQ (textOf (editor->volumeSlider), "12.00 dB");

    // 30 is above the volume maximum of 24, so it is limited to 24.
    type (editor->volumeSlider, "30");
    EXPECT_EQ (raw (volumeID), 24.0f);

    type (editor->mixSlider, "-5 %");
    EXPECT_EQ (raw (mixID), 0.0f);
    EXPECT_EQ (textOf (editor->mixSlider), "0.00 %");

    // The knob reaches the processor's smoothers like any other change.
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (2, 1);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    // The targets are 37.5 from the first typed value, 24 from the limited "30" and 0 from the
    // limited "-5 %".
    EXPECT_EQ (processor.distortion.bitDepthSmoother.getTargetValue(), 37.5f);
    EXPECT_EQ (processor.distortion.volumeSmoother.getTargetValue(), 24.0f);
    EXPECT_EQ (processor.distortion.mixSmoother.getTargetValue(), 0.0f);
}

TEST_F (GrainwickBitcrusherEditor, draggingTurnsTheKnob)
{
    auto& knob = editor->volumeSlider;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const juce::ModifierKeys button (juce::ModifierKeys::leftButtonModifier);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();

    const auto event = [&] (juce::Point<float> at) {
        return juce::MouseEvent (source, at, button, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, centre, now, 1, false);
    };

    knob.mouseDown (event (centre));
    // Dragging 60 pixels up from the centre raises the volume above its default of 0, and the
    // slider and the parameter end up with the same value.
    knob.mouseDrag (event (centre.translated (0.0f, -60.0f)));
    knob.mouseUp (event (centre.translated (0.0f, -60.0f)));

    EXPECT_GT (raw (volumeID), 0.0f);
    EXPECT_EQ ((float) knob.getValue(), raw (volumeID));
}

TEST_F (GrainwickBitcrusherEditor, artworkIsTheBakedBackground)
{
    const auto artwork = expectBakedBackground (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size, 1600, 1000);
    ASSERT_TRUE (artwork.isValid());

    const auto rendered = renderOverArtwork (*editor, "GrainwickBitcrusher", artwork);
    EXPECT_EQ (rendered.getWidth(), 800);
    EXPECT_EQ (rendered.getHeight(), 500);
    // The editor is half the artwork's size, so the editor pixel (790, 490) shows the artwork
    // pixel (1580, 980).
    EXPECT_EQ (rendered.getPixelAt (790, 490), artwork.getPixelAt (1580, 980));
}

TEST_F (GrainwickBitcrusherEditor, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->mixSlider.setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (raw (mixID), 40.0f);
    // Only the editor is destroyed; the processor and its value of 40 remain.
    editor.reset();

    setParameter (processor, mixID, 65.0f);
    EXPECT_EQ (raw (mixID), 65.0f);

    // The new editor shows the value set while no editor was open.
    editor.reset (open());
    EXPECT_EQ (textOf (editor->mixSlider), "65.00 %");
}
