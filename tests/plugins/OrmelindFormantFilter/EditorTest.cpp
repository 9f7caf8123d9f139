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

struct OrmelindFormantEditor : ::testing::Test
{
    OrmelindFormantFilterAudioProcessor processor;
    std::unique_ptr<OrmelindFormantFilterAudioProcessorEditor> editor {
        dynamic_cast<OrmelindFormantFilterAudioProcessorEditor*> (processor.createEditor())
    };
};
} // namespace

TEST_F (OrmelindFormantEditor, sevenKnobsInPlaceWithTheirTexts)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 400);
    EXPECT_FALSE (editor->isResizable());

    struct Knob
    {
        juce::Slider& slider;
        juce::Rectangle<int> bounds;
        const char* text;
    };

    const Knob knobs[] = {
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
        EXPECT_EQ (knob.slider.getBounds(), knob.bounds) << knob.text;
        EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxAbove);
        EXPECT_TRUE (knob.slider.isTextBoxEditable());
        EXPECT_TRUE (knob.slider.isVisible());
        EXPECT_EQ (knob.slider.getTextBoxWidth(), 80);
        EXPECT_EQ (knob.slider.getTextBoxHeight(), 20);

        auto* box = valueBoxOf (knob.slider);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), knob.text);

        // No outline around the value box over the artwork.
        EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentWhite);
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colours::transparentWhite) << knob.text;
    }
}

TEST_F (OrmelindFormantEditor, typedTextIsAppliedAndLimited)
{
    type (editor->widthSlider, "12");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (widthID)->load(), 10.0f);
    EXPECT_FLOAT_EQ (processor.dsp.widthQ.load(), 10.0f);
    EXPECT_EQ (valueBoxOf (editor->widthSlider)->getText(), "10.00");

    type (editor->aVowelSlider, "50 %");
    EXPECT_FLOAT_EQ (processor.treeState.getRawParameterValue (aVowelID)->load(), 50.0f);
    EXPECT_FLOAT_EQ (processor.dsp.aVowelPercent.load(), 50.0f);
    EXPECT_EQ (valueBoxOf (editor->aVowelSlider)->getText(), "50.00 %");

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
    setParameter (processor, uVowelID, 80.0f);
    EXPECT_DOUBLE_EQ (editor->uVowelSlider.getValue(), 80.0);
    EXPECT_EQ (valueBoxOf (editor->uVowelSlider)->getText(), "80.00 %");

    editor->inputSlider.setValue (-12.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.dsp.inputGainDb.load(), -12.0f);
}

TEST_F (OrmelindFormantEditor, artworkIsTheBakedBackground)
{
    const auto artwork = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_1,
                                                           BinaryData::temp_binary_data_1Size);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (artwork.getWidth(), 1600);
    EXPECT_EQ (artwork.getHeight(), 800);
    EXPECT_FALSE (artwork.hasAlphaChannel());

    // Colour type 2: RGB, 8 bits, no alpha.
    const auto* png = reinterpret_cast<const unsigned char*> (BinaryData::temp_binary_data_1);
    EXPECT_EQ (png[24], 8);
    EXPECT_EQ (png[25], 2);

    const auto file = renderToPng (*editor, "OrmelindFormantFilter", 2.0f);
    EXPECT_TRUE (file.existsAsFile());

    const auto rendered = renderToImage (*editor);
    EXPECT_EQ (rendered.getWidth(), 800);
    EXPECT_EQ (rendered.getPixelAt (5, 5), artwork.getPixelAt (10, 10));
}

TEST_F (OrmelindFormantEditor, closingAndReopeningLeavesTheProcessorIntact)
{
    editor->eeVowelSlider.setValue (20.0, juce::sendNotificationSync);
    editor.reset();

    setParameter (processor, eeVowelID, 35.0f);
    EXPECT_FLOAT_EQ (processor.dsp.eeVowelPercent.load(), 35.0f);

    editor.reset (dynamic_cast<OrmelindFormantFilterAudioProcessorEditor*> (processor.createEditor()));
    EXPECT_EQ (valueBoxOf (editor->eeVowelSlider)->getText(), "35.00 %");
}
