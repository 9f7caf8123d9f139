/*
 * Tests the air-enhancer editor against its processor: where the three knobs sit and what text
 * they show, how typed text is parsed, limited and passed on to the parameters and the exciter's
 * targets, how knobs follow parameter changes in both directions, the background artwork, and
 * whether the processor keeps working when the editor is closed and reopened. The fixture provides
 * the processor, an open `editor` and helpers such as `type`, `raw`, `valueBoxOf` and `open`.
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
using AirEditorFixture = PluginEditorFixture<BrisvaneAirEnhancerAudioProcessor, BrisvaneAirEnhancerAudioProcessorEditor>;
} // namespace

TEST_F (AirEditorFixture, threeKnobsInPlaceWithTheirTexts)
{
    // Asserting the size first stops the test before the knob bounds are checked against an editor
    // of the wrong size.
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 400));

    // The freq knob has an empty suffix yet shows "8.00 kHz", so its unit comes from its own
    // value-to-text conversion and not from the suffix.
    struct Knob
    {
        juce::Slider& slider;
        juce::Rectangle<int> bounds;
        const char* suffix;
        const char* text;
    };

    const Knob knobs[] = {
        { editor->airSlider, { 431, 146, 170, 170 }, " %", "50.00 %" },
        { editor->freqSlider, { 345, 239, 80, 80 }, "", "8.00 kHz" },
        { editor->gainSlider, { 608, 239, 80, 80 }, " dB", "0 dB" },
    };

    for (const auto& knob : knobs)
    {
        ASSERT_NO_FATAL_FAILURE (expectKnob (knob.slider, knob.bounds, knob.text));
        EXPECT_EQ (knob.slider.getTextValueSuffix(), knob.suffix) << knob.text;
        EXPECT_FLOAT_EQ ((float) knob.slider.getInterval(), 0.01f) << knob.text;
    }

    expectOnlyTheThumbDrawn();
}

TEST_F (AirEditorFixture, typedTextIsAppliedAndLimited)
{
    // A bare "3" is taken as decibels, and the box rewrites it with two decimals and the suffix.
    type (editor->gainSlider, "3");
    EXPECT_EQ (raw (gainID), 3.0f);
    EXPECT_EQ (valueBoxOf (editor->gainSlider)->getText(), "3.00 dB");

    type (editor->gainSlider, "-4.5 dB");
    EXPECT_EQ (raw (gainID), -4.5f);
    EXPECT_EQ (processor.exciter.gainTarget.get(), -4.5f);

    type (editor->gainSlider, "99");
    // 99 is beyond the gain range, so it is limited to 24, the top of that range.
    EXPECT_EQ (raw (gainID), 24.0f);

    type (editor->airSlider, "75 %");
    EXPECT_EQ (raw (airID), 75.0f);
    EXPECT_EQ (valueBoxOf (editor->airSlider)->getText(), "75.00 %");

    // Text that reads as not-a-number is 0, like text without a number.
    type (editor->airSlider, "nan");
    EXPECT_EQ (raw (airID), 0.0f);
    // Zero is shown without decimals, like the gain default "0 dB".
    EXPECT_EQ (valueBoxOf (editor->airSlider)->getText(), "0 %");
    type (editor->gainSlider, "-nan dB");
    EXPECT_EQ (raw (gainID), 0.0f);

    // The expected values are already limited to 6000..15000 Hz: "12" reads as 12 Hz and is raised
    // to 6000, "20 kHz" reads as 20000 and is lowered to 15000, and "abc" and "nan kHz" read as 0
    // and become 6000.
    const std::pair<const char*, float> frequencies[] = {
        { "12 kHz", 12000.0f }, { "12.5kHz", 12500.0f }, { "9000", 9000.0f },
        { "12", 6000.0f },      { "abc", 6000.0f },      { "20 kHz", 15000.0f },
        { "nan kHz", 6000.0f },
    };

    for (const auto& [text, hertz] : frequencies)
    {
        // Each text starts from 10000. None of the expected values is 10000, so a text that is not
        // applied fails the check.
        editor->freqSlider.setValue (10000.0, juce::sendNotificationSync);
        type (editor->freqSlider, text);
        EXPECT_EQ (raw (freqID), hertz) << text;
        EXPECT_EQ (processor.exciter.freqTarget.get(), hertz) << text;
    }

    type (editor->freqSlider, "12.35 kHz");
    EXPECT_EQ (valueBoxOf (editor->freqSlider)->getText(), "12.35 kHz");
}

TEST_F (AirEditorFixture, knobsFollowTheParameters)
{
    // A change on the processor side moves the slider and rewrites its box.
    setParameter (processor, freqID, 14250.0f);
    EXPECT_DOUBLE_EQ (editor->freqSlider.getValue(), 14250.0);
    EXPECT_EQ (valueBoxOf (editor->freqSlider)->getText(), "14.25 kHz");

    editor->airSlider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_EQ (raw (airID), 20.0f);
    EXPECT_EQ (processor.exciter.airTarget.get(), 20.0f);
}

TEST_F (AirEditorFixture, artworkIsTheBakedBackground)
{
    const auto artwork = expectBakedBackground (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size, 1600, 800);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (renderOverArtwork (*editor, "BrisvaneAirEnhancer", artwork).getWidth(), 800);
}

TEST_F (AirEditorFixture, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->gainSlider.setValue (-6.0, juce::sendNotificationSync);
    editor.reset();

    setParameter (processor, gainID, 9.5f);
    EXPECT_EQ (processor.exciter.gainTarget.get(), 9.5f);

    // The new editor reads the current value, 9.5, not the -6 that the closed editor set.
    editor.reset (open());
    EXPECT_EQ (valueBoxOf (editor->gainSlider)->getText(), "9.50 dB");
}
