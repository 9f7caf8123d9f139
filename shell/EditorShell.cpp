/*
 * Helpers for editors whose controls sit over a bitmap: painting the artwork, restyling rotary
 * sliders globally, and setting up a bound knob. None keeps state of its own beyond the image
 * cache and the default look-and-feel it writes to.
 */
#include "shell/EditorShell.h"

namespace tarnwell
{
void paintArtwork (juce::Graphics& g, const juce::Component& component, const void* pngData, int pngSize)
{
    const auto image = juce::ImageCache::getFromMemory (pngData, pngSize);
    // The float bounds use drawImage's default placement, which stretches to fit and ignores the
    // image's aspect ratio.
    g.drawImage (image, component.getLocalBounds().toFloat());
}

void styleArtworkKnobs()
{
    // This changes the shared default look-and-feel, so it affects every slider drawn with it, in
    // any editor.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    lookAndFeel.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentWhite);
    lookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentWhite);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachArtworkKnob (juce::AudioProcessorEditor& editor,
                       juce::AudioProcessorValueTreeState& treeState,
                       juce::Slider& slider,
                       const juce::String& parameterID,
                       const juce::String& suffix,
                       juce::Slider::TextEntryBoxPosition valueBox)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // Not read-only, so the value box can be typed into; it keeps its current width and height.
    slider.setTextBoxStyle (valueBox, false, slider.getTextBoxWidth(), slider.getTextBoxHeight());
    slider.setTextValueSuffix (suffix);
    editor.addAndMakeVisible (slider);
    // The caller must keep the returned attachment alive; destroying it unbinds the knob.
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (treeState, parameterID, slider);
}
} // namespace tarnwell
