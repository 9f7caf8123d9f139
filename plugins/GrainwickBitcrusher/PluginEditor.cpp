/*
 * Builds the bitcrusher's window: three knobs, each bound to a parameter in the processor's tree,
 * drawn over embedded artwork at fixed positions. The constructor binds and styles the knobs
 * before it sizes the window. The destructor drops the bindings while the knobs still exist.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "shell/EditorShell.h"

GrainwickVocalBitCrusherPluginAudioProcessorEditor::GrainwickVocalBitCrusherPluginAudioProcessorEditor (
    GrainwickVocalBitCrusherPluginAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), treeState (p.treeState), audioProcessor (p)
{
    using tarnwell::attachArtworkKnob;

    bitDepthAttachment = attachArtworkKnob (*this, treeState, bitDepthSlider, bitDepthCrushID, " %");
    volumeAttachment = attachArtworkKnob (*this, treeState, volumeSlider, volumeID, " dB");
    mixAttachment = attachArtworkKnob (*this, treeState, mixSlider, mixID, " %");

    tarnwell::styleArtworkKnobs();

    // Comes last because setting the size calls resized, which places the three knobs bound above.
    setSize (editorWidth, editorHeight);
}

GrainwickVocalBitCrusherPluginAudioProcessorEditor::~GrainwickVocalBitCrusherPluginAudioProcessorEditor()
{
    mixAttachment.reset();
    volumeAttachment.reset();
    bitDepthAttachment.reset();
}

void GrainwickVocalBitCrusherPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void GrainwickVocalBitCrusherPluginAudioProcessorEditor::resized()
{
    // These are fixed pixel spots for the 800 by 500 window, and the bit-depth knob is the large
    // one.
    bitDepthSlider.setBounds (45, 120, 210, 210);
    volumeSlider.setBounds (543, 176, 96, 96);
    mixSlider.setBounds (658, 176, 96, 96);
}
