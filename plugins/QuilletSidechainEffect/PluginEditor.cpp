/*
 * Builds the sidechain effect's editor: six rotary knobs, each paired with an editable value
 * label, over painted artwork, with an AudioDisplay covering the whole editor behind them. While
 * the editor lives it turns the processor's history updates on and registers callbacks that copy
 * each snapshot into the display; the display's timer drives delivery by asking the processor for
 * snapshots before every repaint. The destructor detaches the look-and-feels, clears the display's
 * tick and turns the updates off.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "shell/EditorShell.h"

TWPluginAudioProcessorEditor::TWPluginAudioProcessorEditor (TWPluginAudioProcessor& p,
                                                            juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree), audioProcessor (p)
{
    // First child: every control lies above it.
    addAndMakeVisible (audioDisplay);

    initializeControls();

    setSize (editorWidth, editorHeight);

    audioProcessor.historyUpdatesEnabled = true;

    // The callbacks hold a SafePointer, not the display itself, so a snapshot arriving after the
    // display is deleted finds null and is dropped.
    const juce::Component::SafePointer<AudioDisplay> display (&audioDisplay);

    audioProcessor.setInputHistoryCallback ([display] (const std::vector<float>& history) {
        if (auto* d = display.getComponent())
            d->inputHistory = history;
    });

    audioProcessor.setGainHistoryCallback ([display] (const std::vector<float>& history) {
        if (auto* d = display.getComponent())
            d->gainHistory = history;
    });

    // The display's repaint timer fetches what the audio thread published.
    audioDisplay.onTick = [this] { audioProcessor.deliverHistorySnapshots(); };
}

TWPluginAudioProcessorEditor::~TWPluginAudioProcessorEditor()
{
    // Each control is detached from its look-and-feel first, since JUCE asserts when a LookAndFeel
    // is destroyed while a component still uses it.
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &shapeSlider, &shapeLabel, &rateSlider, &rateLabel, &offsetSlider, &offsetLabel,
             &inputSlider, &inputLabel, &mixSlider, &mixLabel, &outputSlider, &outputLabel })
        control->setLookAndFeel (nullptr);

    // The tick lambda captures this, so it is cleared before the editor's members and the editor
    // itself go.
    audioDisplay.onTick = nullptr;
    audioProcessor.setInputHistoryCallback (nullptr);
    audioProcessor.historyUpdatesEnabled = false;
}

void TWPluginAudioProcessorEditor::initializeControls()
{
    using Format = tarnwell::SliderLabelFormat;
    // Placeholder names for the number-format controls, which show values rather than names.
    const juce::StringArray unusedNames { "0", "1", "2" };

    // Shape and rate show choice names from shapeNames and rateNames; offset, input, mix and
    // output show numbers with their decimals and suffix.
    initializeControl (shapeSlider, shapeAttachment, shapeLabel, "shape", shapeKnobLook, Format::choice, 0, "", shapeNames);
    initializeControl (rateSlider, rateAttachment, rateLabel, "rate", smallKnobLook, Format::choice, 0, "", rateNames);
    initializeControl (offsetSlider, offsetAttachment, offsetLabel, "offset", smallKnobLook, Format::number, 0, " deg", unusedNames);
    initializeControl (inputSlider, inputAttachment, inputLabel, "input", trimKnobLook, Format::number, 2, " dB", unusedNames);
    initializeControl (mixSlider, mixAttachment, mixLabel, "mix", trimKnobLook, Format::number, 2, " %", unusedNames);
    initializeControl (outputSlider, outputAttachment, outputLabel, "output", trimKnobLook, Format::number, 2, " dB", unusedNames);
}

void TWPluginAudioProcessorEditor::initializeControl (juce::Slider& slider,
                                                      std::unique_ptr<Attachment>& attachment,
                                                      juce::Label& label,
                                                      const juce::String& parameterID,
                                                      juce::LookAndFeel& knobLook,
                                                      tarnwell::SliderLabelFormat format,
                                                      int decimals,
                                                      const juce::String& suffix,
                                                      const juce::StringArray& names)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    slider.setLookAndFeel (&knobLook);
    addAndMakeVisible (slider);
    // The attachment sets the slider's range and value from the parameter and keeps the two in
    // step while it lives.
    attachment = std::make_unique<Attachment> (treeState, parameterID, slider);

    label.setLookAndFeel (&valueLabelLook);
    // One click opens the label's editor, and losing focus keeps the typed text rather than
    // discarding it.
    label.setEditable (true, false, false);
    addAndMakeVisible (label);

    tarnwell::connectSliderAndLabel (slider, label, format, decimals, suffix, names);
}

void TWPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);

    // The frame is painted here too, from the display's own constants, so both drawings coincide.
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (AudioDisplay::frameBounds(), AudioDisplay::frameCornerSize);
    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (AudioDisplay::frameBounds(), AudioDisplay::frameCornerSize, AudioDisplay::frameLineThickness);
}

void TWPluginAudioProcessorEditor::resized()
{
    // Fixed bounds matched to the artwork; each label sits just above its knob, as rate's 16 px
    // label at y 404 above the knob at 426.
    rateSlider.setBounds (21, 426, 68, 68);
    rateLabel.setBounds (5, 404, 100, 16);
    shapeSlider.setBounds (153, 299, 194, 194);
    shapeLabel.setBounds (200, 273, 100, 16);
    offsetSlider.setBounds (411, 426, 68, 68);
    offsetLabel.setBounds (395, 404, 100, 16);
    inputSlider.setBounds (82, 582, 68, 68);
    inputLabel.setBounds (67, 563, 100, 16);
    mixSlider.setBounds (216, 582, 68, 68);
    mixLabel.setBounds (200, 563, 100, 16);
    outputSlider.setBounds (350, 582, 68, 68);
    outputLabel.setBounds (334, 563, 100, 16);
    // Spanning the editor makes the display's coordinates the editor's, which its plot constants
    // and the frame painted above both rely on.
    audioDisplay.setBounds (getLocalBounds());
}
