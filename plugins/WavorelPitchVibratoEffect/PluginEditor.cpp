/*
 * Lays the vibrato controls over painted artwork: three knobs and a sync toggle, each bound to its
 * parameter by an attachment made in the constructor. The free-rate and note-value knobs occupy
 * the same rectangle, and the sync button's click handler shows one and hides the other. Positions
 * are fixed pixels in an 800 by 400 window.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "shell/EditorShell.h"

WavorelPitchVibratoAudioProcessorEditor::WavorelPitchVibratoAudioProcessorEditor (WavorelPitchVibratoAudioProcessor& p,
                                                                                  juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree), audioProcessor (p)
{
    using tarnwell::attachArtworkKnob;

    vibratoAttachment = attachArtworkKnob (*this, treeState, vibratoSlider, vibratoID, " ms");

    const auto syncOff = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
    const auto syncOn = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size);
    const auto noOverlay = juce::Colours::transparentBlack;

    // The off image is used for normal and hover and the on image for pressed, each at full
    // opacity with no tint; the final 0 is the alpha threshold for hits.
    syncButton.setImages (true, true, true,
                          syncOff, 1.0f, noOverlay,
                          syncOff, 1.0f, noOverlay,
                          syncOn, 1.0f, noOverlay,
                          0.0f);
    syncButton.setClickingTogglesState (true);
    syncButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (syncButton);
    syncAttachment = std::make_unique<ButtonAttachment> (treeState, syncID, syncButton);
    syncButton.onClick = [this] { showRateKnobForSync(); };

    speedAttachment = attachArtworkKnob (*this, treeState, speedSlider, speedID, " Hz");
    speedSyncedAttachment = attachArtworkKnob (*this, treeState, speedSyncedSlider, speedSyncedID, {});
    // Run once here, since onClick only follows clicks: the attachment has already set the button
    // from "sync", so the matching knob shows on opening.
    showRateKnobForSync();

    mixAttachment = attachArtworkKnob (*this, treeState, mixSlider, mixID, " %");

    tarnwell::styleArtworkKnobs();

    // Comes last, as setSize calls resized, which places the controls made above.
    setSize (editorWidth, editorHeight);
}

WavorelPitchVibratoAudioProcessorEditor::~WavorelPitchVibratoAudioProcessorEditor() = default;

// Reads the button, not the tree: when "sync" is changed on the message
// thread from outside the editor (a state restore, say), the attachment moves
// the button before the tree has taken the new value.
void WavorelPitchVibratoAudioProcessorEditor::showRateKnobForSync()
{
    const auto synced = syncButton.getToggleState();
    speedSlider.setVisible (! synced);
    speedSyncedSlider.setVisible (synced);
}

void WavorelPitchVibratoAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void WavorelPitchVibratoAudioProcessorEditor::resized()
{
    vibratoSlider.setBounds (460, 126, 170, 170);
    speedSlider.setBounds (373, 221, 80, 80);
    speedSyncedSlider.setBounds (373, 221, 80, 80);
    mixSlider.setBounds (637, 221, 80, 80);
    syncButton.setBounds (495, 342, 35, 35);
}
