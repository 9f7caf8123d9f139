#include "PluginEditor.h"

#include "BinaryData.h"
#include "shell/EditorShell.h"

namespace
{
// A rotary knob with its editable value box to its right, bound to a parameter.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachKnob (juce::AudioProcessorEditor& editor,
                juce::AudioProcessorValueTreeState& treeState,
                juce::Slider& slider,
                const juce::String& parameterID,
                const juce::String& suffix)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, slider.getTextBoxWidth(), slider.getTextBoxHeight());

    if (suffix.isNotEmpty())
        slider.setTextValueSuffix (suffix);

    editor.addAndMakeVisible (slider);
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (treeState, parameterID, slider);
}
} // namespace

RumblethVocalSaturationPluginAudioProcessorEditor::RumblethVocalSaturationPluginAudioProcessorEditor (
    RumblethVocalSaturationPluginAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), treeState (p.treeState), audioProcessor (p)
{
    inputAttachment = attachKnob (*this, treeState, inputSlider, "input", " dB");
    mixAttachment = attachKnob (*this, treeState, mixSlider, "compMix", {});
    outputAttachment = attachKnob (*this, treeState, outputSlider, "output", " dB");

    tarnwell::styleArtworkKnobs();

    setSize (editorWidth, editorHeight);
}

RumblethVocalSaturationPluginAudioProcessorEditor::~RumblethVocalSaturationPluginAudioProcessorEditor()
{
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
    inputSlider.setBounds (473, 59, 230, 230);
    mixSlider.setBounds (434, 249, 135, 135);
    outputSlider.setBounds (607, 249, 135, 135);
}
