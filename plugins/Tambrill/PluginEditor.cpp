#include "PluginEditor.h"

#include "BinaryData.h"
#include "shell/EditorShell.h"

TambrillAudioProcessorEditor::TambrillAudioProcessorEditor (TambrillAudioProcessor& p,
                                                            juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree), audioProcessor (p)
{
    setSize (editorWidth, editorHeight);
}

TambrillAudioProcessorEditor::~TambrillAudioProcessorEditor() = default;

void TambrillAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size);
}
