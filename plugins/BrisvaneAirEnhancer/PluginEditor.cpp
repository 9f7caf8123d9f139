/*
 * The enhancer's editor binds three artwork knobs to air, freq and gain through attachArtworkKnob.
 * It paints the embedded artwork behind them and places each knob at fixed pixel bounds.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "shell/EditorShell.h"

BrisvaneAirEnhancerAudioProcessorEditor::BrisvaneAirEnhancerAudioProcessorEditor (BrisvaneAirEnhancerAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), treeState (p.treeState), audioProcessor (p)
{
    using tarnwell::attachArtworkKnob;

    airAttachment = attachArtworkKnob (*this, treeState, airSlider, airID, " %");
    // The frequency's own text carries its unit.
    freqAttachment = attachArtworkKnob (*this, treeState, freqSlider, freqID, {});
    gainAttachment = attachArtworkKnob (*this, treeState, gainSlider, gainID, " dB");

    tarnwell::styleArtworkKnobs();

    setSize (editorWidth, editorHeight);
}

BrisvaneAirEnhancerAudioProcessorEditor::~BrisvaneAirEnhancerAudioProcessorEditor()
{
    // The attachments are released here, in the reverse of their creation order, before any member
    // is destroyed.
    gainAttachment.reset();
    freqAttachment.reset();
    airAttachment.reset();
}

void BrisvaneAirEnhancerAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void BrisvaneAirEnhancerAudioProcessorEditor::resized()
{
    // The large air knob spans x 431 to 601, between freq ending at 425 and gain starting at 608.
    // Both small knobs share y 239.
    airSlider.setBounds (431, 146, 170, 170);
    freqSlider.setBounds (345, 239, 80, 80);
    gainSlider.setBounds (608, 239, 80, 80);
}
