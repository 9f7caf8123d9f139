#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwell
{
// Draws an embedded PNG stretched over the whole component. The image cache
// decodes it once and keeps it keyed by the data's address.
void paintArtwork (juce::Graphics& g, const juce::Component& component, const void* pngData, int pngSize);

// The knobs are drawn in the artwork: on the default look-and-feel only the
// white thumb of each rotary slider stays visible.
void styleArtworkKnobs();

// A rotary knob with its editable value box (above it unless told
// otherwise), bound to a parameter.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachArtworkKnob (juce::AudioProcessorEditor& editor,
                       juce::AudioProcessorValueTreeState& treeState,
                       juce::Slider& slider,
                       const juce::String& parameterID,
                       const juce::String& suffix,
                       juce::Slider::TextEntryBoxPosition valueBox = juce::Slider::TextBoxAbove);
} // namespace tarnwell
