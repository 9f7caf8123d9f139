/*
 * Builds the saturation editor's three artwork knobs and paints the embedded background. A helper
 * binds each knob to its parameter and returns the attachment, and a second helper styles the
 * knobs. The destructor releases every attachment before the sliders are destroyed.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "shell/EditorShell.h"

RumblethVocalSaturationPluginAudioProcessorEditor::RumblethVocalSaturationPluginAudioProcessorEditor (
    RumblethVocalSaturationPluginAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), treeState (p.treeState), audioProcessor (p)
{
    // These literal IDs must match the strings in Parameters.cpp; mix's ID there is "compMix".
    inputAttachment = tarnwell::attachArtworkKnob (*this, treeState, inputSlider, "input", " dB", juce::Slider::TextBoxRight);
    // Mix runs from 0 to 1, so it has no unit suffix.
    mixAttachment = tarnwell::attachArtworkKnob (*this, treeState, mixSlider, "compMix", {}, juce::Slider::TextBoxRight);
    outputAttachment = tarnwell::attachArtworkKnob (*this, treeState, outputSlider, "output", " dB", juce::Slider::TextBoxRight);

    tarnwell::styleArtworkKnobs();

    setSize (editorWidth, editorHeight);
}

RumblethVocalSaturationPluginAudioProcessorEditor::~RumblethVocalSaturationPluginAudioProcessorEditor()
{
    // Releases each attachment while its slider still exists.
    outputAttachment.reset();
    mixAttachment.reset();
    inputAttachment.reset();
}

void RumblethVocalSaturationPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void RumblethVocalSaturationPluginAudioProcessorEditor::resized()
{
    // Fixed pixel positions that only fit the 800 by 400 artwork; the input knob is the larger
    // one.
    inputSlider.setBounds (473, 59, 230, 230);
    mixSlider.setBounds (434, 249, 135, 135);
    outputSlider.setBounds (607, 249, 135, 135);
}
