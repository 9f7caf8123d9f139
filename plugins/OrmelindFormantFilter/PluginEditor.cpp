/*
 * Builds the formant filter's fixed-size editor: seven sliders bound to their parameters and
 * placed over artwork drawn from embedded data.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "shell/EditorShell.h"

OrmelindFormantFilterAudioProcessorEditor::OrmelindFormantFilterAudioProcessorEditor (OrmelindFormantFilterAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), treeState (p.treeState), audioProcessor (p)
{
    // The value boxes sit on the artwork without an outline.
    const auto attach = [this] (juce::Slider& slider, const juce::String& parameterID, const juce::String& suffix) {
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentWhite);
        // The attachment the helper returns is kept in a member; dropping it would unbind the
        // slider from its parameter.
        return tarnwell::attachArtworkKnob (*this, treeState, slider, parameterID, suffix);
    };

    // Width sets the band-passes' Q, a plain ratio, so its box shows no suffix.
    widthAttachment = attach (widthSlider, widthID, {});
    mixAttachment = attach (mixSlider, mixID, " %");
    inputAttachment = attach (inputSlider, inputID, " dB");
    aVowelAttachment = attach (aVowelSlider, aVowelID, " %");
    eeVowelAttachment = attach (eeVowelSlider, eeVowelID, " %");
    uVowelAttachment = attach (uVowelSlider, uVowelID, " %");
    outputAttachment = attach (outputSlider, outputID, " dB");

    tarnwell::styleArtworkKnobs();

    // Called last, since setSize triggers resized, which lays out the sliders already set up
    // above.
    setSize (editorWidth, editorHeight);
}

OrmelindFormantFilterAudioProcessorEditor::~OrmelindFormantFilterAudioProcessorEditor() = default;

void OrmelindFormantFilterAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
}

void OrmelindFormantFilterAudioProcessorEditor::resized()
{
    // Fixed pixel bounds matched to the 800 by 400 artwork: the two large knobs on the top row,
    // the five small ones evenly spaced below.
    widthSlider.setBounds (79, 82, 174, 174);
    mixSlider.setBounds (548, 82, 174, 174);
    inputSlider.setBounds (121, 292, 80, 80);
    aVowelSlider.setBounds (241, 292, 80, 80);
    eeVowelSlider.setBounds (360, 292, 80, 80);
    uVowelSlider.setBounds (480, 292, 80, 80);
    outputSlider.setBounds (599, 292, 80, 80);
}
