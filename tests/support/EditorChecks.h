#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwell::test
{
// A plug-in's processor with its editor open.
template <typename Processor, typename Editor>
struct PluginEditorFixture : ::testing::Test
{
    Editor* open() { return dynamic_cast<Editor*> (processor.createEditor()); }

    float raw (const juce::String& id) const { return processor.treeState.getRawParameterValue (id)->load(); }

    Processor processor;
    std::unique_ptr<Editor> editor { open() };
};

// Runs the messages posted to the message thread so far.
void runPendingMessages();

// Clicks a button as a person would, and waits until it is released again.
void click (juce::Button& button);

// The label a slider shows its value in, or nullptr.
juce::Label* valueBoxOf (juce::Slider& slider);

// The value box's text, or "<no value box>".
juce::String textOf (juce::Slider& slider);

// Types into a knob's value box as a person would, and presses return.
void type (juce::Slider& slider, const juce::String& text);

// The editor opened, as a fixed `width` x `height` window.
void expectFixedSize (const juce::AudioProcessorEditor* editor, int width, int height);

// A knob's place and the text its value box shows, for a table of knobs.
struct KnobFigures
{
    juce::Slider& slider;
    juce::Rectangle<int> bounds;
    const char* text;
};

enum class Visibility
{
    shown,
    notChecked // knobs that take turns in one place
};

// What every artwork knob shares: its bounds, a rotary knob dragged
// vertically, an editable 80 x 20 value box at `textBox` showing `text`.
void expectKnob (juce::Slider& slider,
                 juce::Rectangle<int> bounds,
                 const juce::String& text,
                 juce::Slider::TextEntryBoxPosition textBox = juce::Slider::TextBoxAbove,
                 Visibility visibility = Visibility::shown);

// Only the white thumb of the default look shows over the knob faces.
void expectOnlyTheThumbDrawn();

// The baked background from its PNG bytes: `width` x `height`, 8-bit RGB
// without alpha (colour type 2). Returns it (invalid where it does not load).
juce::Image expectBakedBackground (const char* png, int pngSize, int width, int height);

// Writes the editor's PNG render at twice its size, as `name`, and renders it
// at its own size, where the top left corner is the artwork's; returns that.
juce::Image renderOverArtwork (juce::Component& editor, const juce::String& name, const juce::Image& artwork);
} // namespace tarnwell::test
