#include "PluginEditor.h"

CantrevoAutoPitchAudioProcessorEditor::CantrevoAutoPitchAudioProcessorEditor (CantrevoAutoPitchAudioProcessor& p,
                                                                              juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree), audioProcessor (p)
{
    setSize (editorWidth, editorHeight);
}

CantrevoAutoPitchAudioProcessorEditor::~CantrevoAutoPitchAudioProcessorEditor() = default;

void CantrevoAutoPitchAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void CantrevoAutoPitchAudioProcessorEditor::resized() {}
