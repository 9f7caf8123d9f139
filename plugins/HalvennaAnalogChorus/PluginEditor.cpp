/*
 * Builds the chorus's window: seven knobs, each bound to one parameter with its unit text, drawn
 * over embedded artwork. Depth and mix get the large knobs in the top row. The other five sit in
 * one row below, in the order input, rate, delay, feedback, output.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "shell/EditorShell.h"

HalvennaAnalogChorusAudioProcessorEditor::HalvennaAnalogChorusAudioProcessorEditor (HalvennaAnalogChorusAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), treeState (p.treeState), audioProcessor (p)
{
    using tarnwell::attachArtworkKnob;

    rateAttachment = attachArtworkKnob (*this, treeState, rateSlider, rateID, " Hz");
    depthAttachment = attachArtworkKnob (*this, treeState, depthSlider, depthID, " %");
    delayAttachment = attachArtworkKnob (*this, treeState, delaySlider, delayID, " ms");
    feedbackAttachment = attachArtworkKnob (*this, treeState, feedbackSlider, feedbackID, " %");
    mixAttachment = attachArtworkKnob (*this, treeState, mixSlider, mixID, " %");
    inputAttachment = attachArtworkKnob (*this, treeState, inputSlider, inputID, " dB");
    outputAttachment = attachArtworkKnob (*this, treeState, outputSlider, outputID, " dB");

    tarnwell::styleArtworkKnobs();

    // Comes last because setSize calls resized, which places the knobs bound above.
    setSize (editorWidth, editorHeight);
}

HalvennaAnalogChorusAudioProcessorEditor::~HalvennaAnalogChorusAudioProcessorEditor() = default;

void HalvennaAnalogChorusAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void HalvennaAnalogChorusAudioProcessorEditor::resized()
{
    // These are fixed positions for the 800 by 400 window. The large knobs are 174 px, and the
    // lower row's knobs are 80 px wide and about 120 px apart.
    depthSlider.setBounds (79, 82, 174, 174);
    mixSlider.setBounds (548, 82, 174, 174);
    inputSlider.setBounds (121, 292, 80, 80);
    rateSlider.setBounds (241, 292, 80, 80);
    delaySlider.setBounds (360, 292, 80, 80);
    feedbackSlider.setBounds (480, 292, 80, 80);
    outputSlider.setBounds (599, 292, 80, 80);
}
