#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace tarnwell::test;

namespace
{
juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

// Types into a knob's value box as a person would, and presses return.
void type (juce::Slider& slider, const juce::String& text)
{
    auto* box = valueBoxOf (slider);
    ASSERT_NE (box, nullptr);
    box->setText (text, juce::sendNotificationSync);
}

struct AirEditorFixture : ::testing::Test
{
    float raw (const juce::String& id) { return processor.treeState.getRawParameterValue (id)->load(); }

    BrisvaneAirEnhancerAudioProcessor processor;
    std::unique_ptr<BrisvaneAirEnhancerAudioProcessorEditor> editor {
        dynamic_cast<BrisvaneAirEnhancerAudioProcessorEditor*> (processor.createEditor())
    };
};
} // namespace

TEST_F (AirEditorFixture, threeKnobsInPlaceWithTheirTexts)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 400);
    EXPECT_FALSE (editor->isResizable());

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
        EXPECT_EQ (knob.slider.getBounds(), knob.bounds) << knob.text;
        EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxAbove);
        EXPECT_TRUE (knob.slider.isTextBoxEditable());
        EXPECT_TRUE (knob.slider.isVisible());
        EXPECT_EQ (knob.slider.getTextBoxWidth(), 80);
        EXPECT_EQ (knob.slider.getTextBoxHeight(), 20);
        EXPECT_EQ (knob.slider.getTextValueSuffix(), knob.suffix);
        EXPECT_FLOAT_EQ ((float) knob.slider.getInterval(), 0.01f);
        ASSERT_NE (valueBoxOf (knob.slider), nullptr);
        EXPECT_EQ (valueBoxOf (knob.slider)->getText(), knob.text);
    }

    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::thumbColourId), juce::Colours::white);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colours::transparentWhite);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::transparentWhite);
}

TEST_F (AirEditorFixture, typedTextIsAppliedAndLimited)
{
    type (editor->gainSlider, "3");
    EXPECT_EQ (raw (gainID), 3.0f);
    EXPECT_EQ (valueBoxOf (editor->gainSlider)->getText(), "3.00 dB");

    type (editor->gainSlider, "-4.5 dB");
    EXPECT_EQ (raw (gainID), -4.5f);
    EXPECT_EQ (processor.exciter.gainTarget.get(), -4.5f);

    type (editor->gainSlider, "99");
    EXPECT_EQ (raw (gainID), 24.0f);

    type (editor->airSlider, "75 %");
    EXPECT_EQ (raw (airID), 75.0f);
    EXPECT_EQ (valueBoxOf (editor->airSlider)->getText(), "75.00 %");

    // Text that reads as not-a-number is 0, like text without a number.
    type (editor->airSlider, "nan");
    EXPECT_EQ (raw (airID), 0.0f);
    EXPECT_EQ (valueBoxOf (editor->airSlider)->getText(), "0 %");
    type (editor->gainSlider, "-nan dB");
    EXPECT_EQ (raw (gainID), 0.0f);

    const std::pair<const char*, float> frequencies[] = {
        { "12 kHz", 12000.0f }, { "12.5kHz", 12500.0f }, { "9000", 9000.0f },
        { "12", 6000.0f },      { "abc", 6000.0f },      { "20 kHz", 15000.0f },
        { "nan kHz", 6000.0f },
    };

    for (const auto& [text, hertz] : frequencies)
    {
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
    setParameter (processor, freqID, 14250.0f);
    EXPECT_DOUBLE_EQ (editor->freqSlider.getValue(), 14250.0);
    EXPECT_EQ (valueBoxOf (editor->freqSlider)->getText(), "14.25 kHz");

    editor->airSlider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_EQ (raw (airID), 20.0f);
    EXPECT_EQ (processor.exciter.airTarget.get(), 20.0f);
}

TEST_F (AirEditorFixture, artworkIsTheBakedBackground)
{
    const auto artwork = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_0,
                                                           BinaryData::temp_binary_data_0Size);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (artwork.getWidth(), 1600);
    EXPECT_EQ (artwork.getHeight(), 800);
    EXPECT_FALSE (artwork.hasAlphaChannel());

    // Colour type 2: RGB, 8 bits, no alpha.
    const auto* png = reinterpret_cast<const unsigned char*> (BinaryData::temp_binary_data_0);
    EXPECT_EQ (png[24], 8);
    EXPECT_EQ (png[25], 2);

    const auto file = renderToPng (*editor, "BrisvaneAirEnhancer", 2.0f);
    EXPECT_TRUE (file.existsAsFile());

    const auto rendered = renderToImage (*editor);
    EXPECT_EQ (rendered.getWidth(), 800);
    EXPECT_EQ (rendered.getPixelAt (5, 5), artwork.getPixelAt (10, 10));
}

TEST_F (AirEditorFixture, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->gainSlider.setValue (-6.0, juce::sendNotificationSync);
    editor.reset();

    setParameter (processor, gainID, 9.5f);
    EXPECT_EQ (processor.exciter.gainTarget.get(), 9.5f);

    editor.reset (dynamic_cast<BrisvaneAirEnhancerAudioProcessorEditor*> (processor.createEditor()));
    EXPECT_EQ (valueBoxOf (editor->gainSlider)->getText(), "9.50 dB");
}
