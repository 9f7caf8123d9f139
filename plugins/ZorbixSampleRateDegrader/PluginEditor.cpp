/*
 * Builds the degrader's window: one rotary knob bound to the "degrade" parameter and an editable
 * value label linked to it, both drawn over a stretched artwork image. The controls are made
 * before setSize, so the resized call that the size change brings finds them ready to place. The
 * look-and-feel objects live as members, which is why the destructor detaches them.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "shell/EditorShell.h"

TWPluginAudioProcessorEditor::TWPluginAudioProcessorEditor (TWPluginAudioProcessor& p,
                                                            juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree), audioProcessor (p)
{
    initializeControls();

    setSize (editorWidth, editorHeight);
}

TWPluginAudioProcessorEditor::~TWPluginAudioProcessorEditor()
{
    // The look-and-feel members are declared after the controls, so they are destroyed first;
    // clearing them here keeps the slider and label from pointing at destroyed objects while they
    // are torn down.
    degradeSlider.setLookAndFeel (nullptr);
    degradeLabel.setLookAndFeel (nullptr);
}

void TWPluginAudioProcessorEditor::initializeControls()
{
    degradeSlider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // No built-in value box: the separate label shows and edits the value.
    degradeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    degradeSlider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    degradeSlider.setLookAndFeel (&degradeKnobLook);
    addAndMakeVisible (degradeSlider);
    // The attachment gives the slider the parameter's range and current value and sends knob moves
    // back to the parameter.
    degradeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (treeState, "degrade", degradeSlider);

    degradeLabel.setLookAndFeel (&valueLabelLook);
    // Editing starts on a single click, and leaving the label keeps what was typed rather than
    // discarding it.
    degradeLabel.setEditable (true, false, false);
    addAndMakeVisible (degradeLabel);

    // One decimal matches the parameter's step of 0.1.
    connectSliderAndLabel (degradeSlider, degradeLabel, tarnwell::SliderLabelFormat::number, 1, " %");
}

// The single-knob form: no value names to pass on.
void TWPluginAudioProcessorEditor::connectSliderAndLabel (juce::Slider& slider,
                                                          juce::Label& label,
                                                          tarnwell::SliderLabelFormat format,
                                                          int decimals,
                                                          const juce::String& suffix)
{
    tarnwell::connectSliderAndLabel (slider, label, format, decimals, suffix, {});
}

void TWPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
}

void TWPluginAudioProcessorEditor::resized()
{
    // The knob's centre is at x 357 + 157 / 2 = 435.5 and the label's at 400 + 72 / 2 = 436, so
    // the value sits centred over the knob; the label ends at y 126, 9 pixels above the knob's
    // top.
    degradeSlider.setBounds (357, 135, 157, 157);
    degradeLabel.setBounds (400, 110, 72, 16);
}
