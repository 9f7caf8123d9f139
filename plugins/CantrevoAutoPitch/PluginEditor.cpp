#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "ScaleNotes.h"
#include "shell/EditorShell.h"

namespace
{
struct NoteKeyPlace
{
    int rowAX, rowBX;
    bool sharp;
};

// C to B: row A over the keyboard's left octave, row B over its right one.
constexpr std::array<NoteKeyPlace, 12> noteKeyPlaces { {
    { 432, 555, false },
    { 440, 563, true },
    { 450, 572, false },
    { 458, 581, true },
    { 467, 590, false },
    { 485, 607, false },
    { 493, 616, true },
    { 502, 625, false },
    { 511, 634, true },
    { 520, 642, false },
    { 528, 651, true },
    { 537, 659, false },
} };

constexpr int naturalKeyY = 369;
constexpr int sharpKeyY = 342;
constexpr int noteKeySize = 15;

// Off art while up or hovered, on art while held down or toggled on; the
// whole rectangle takes clicks.
void setToggleImages (juce::ImageButton& button, const juce::Image& off, const juce::Image& on)
{
    const auto noOverlay = juce::Colours::transparentBlack;
    button.setImages (true, true, true,
                      off, 1.0f, noOverlay,
                      off, 1.0f, noOverlay,
                      on, 1.0f, noOverlay,
                      0.0f);
    button.setState (juce::Button::buttonNormal);
    button.setClickingTogglesState (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachKnob (juce::AudioProcessorEditor& editor,
                juce::AudioProcessorValueTreeState& treeState,
                juce::Slider& slider,
                const juce::String& parameterID,
                const juce::String& suffix)
{
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentWhite);
    return tarnwell::attachArtworkKnob (editor, treeState, slider, parameterID, suffix);
}
} // namespace

CantrevoAutoPitchAudioProcessorEditor::RestoreWatch::RestoreWatch (CantrevoAutoPitchAudioProcessor& p,
                                                                   juce::RangedAudioParameter& watched)
    : processor (p), parameter (watched)
{
    parameter.addListener (this);
}

CantrevoAutoPitchAudioProcessorEditor::RestoreWatch::~RestoreWatch()
{
    parameter.removeListener (this);
}

void CantrevoAutoPitchAudioProcessorEditor::RestoreWatch::parameterValueChanged (int, float)
{
    restored.store (processor.isRestoringState());
}

CantrevoAutoPitchAudioProcessorEditor::CantrevoAutoPitchAudioProcessorEditor (CantrevoAutoPitchAudioProcessor& p,
                                                                              juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree), audioProcessor (p)
{
    keyAttachment = attachKnob (*this, treeState, keySlider, keyID, {});
    scaleAttachment = attachKnob (*this, treeState, scaleSlider, scaleID, {});
    smoothAttachment = attachKnob (*this, treeState, smoothSlider, smoothID, " %");

    // After the attachments: told of a key or scale change before the knob is.
    keyWatch = std::make_unique<RestoreWatch> (audioProcessor, *treeState.getParameter (keyID));
    scaleWatch = std::make_unique<RestoreWatch> (audioProcessor, *treeState.getParameter (scaleID));

    // Installed after the attachments' first update: opening the editor
    // leaves the notes as they are.
    keySlider.onValueChange = [this] { keyOrScaleChanged (*keyWatch); };
    scaleSlider.onValueChange = [this] { keyOrScaleChanged (*scaleWatch); };

    const auto image = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };
    const auto noteOff = image (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
    const auto noteOn = image (BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size);

    setToggleImages (lrButton,
                     image (BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size),
                     image (BinaryData::temp_binary_data_4, BinaryData::temp_binary_data_4Size));
    addAndMakeVisible (lrButton);
    lrAttachment = std::make_unique<ButtonAttachment> (treeState, LRID, lrButton);

    for (int k = 0; k < numPitchClasses; ++k)
    {
        auto& key = noteButtonsA[(size_t) k];
        setToggleImages (key, noteOff, noteOn);
        addAndMakeVisible (key);
        noteAttachments[(size_t) k] = std::make_unique<ButtonAttachment> (treeState, noteParameterID (k), key);
        key.onClick = [this, k] { rowAClicked (k); };
    }

    for (int k = 0; k < numPitchClasses; ++k)
    {
        auto& key = noteButtonsB[(size_t) k];
        setToggleImages (key, noteOff, noteOn);
        key.setToggleState (treeState.getRawParameterValue (noteParameterID (k))->load() > 0.5f, juce::dontSendNotification);
        addAndMakeVisible (key);
        key.onClick = [this, k] { rowBClicked (k); };
    }

    tarnwell::styleArtworkKnobs();

    setSize (editorWidth, editorHeight);
}

CantrevoAutoPitchAudioProcessorEditor::~CantrevoAutoPitchAudioProcessorEditor() = default;

void CantrevoAutoPitchAudioProcessorEditor::keyOrScaleChanged (const RestoreWatch& watch)
{
    // A restore from another thread moves the knob later, when it is over;
    // the watch heard of the change as it was made.
    if (watch.latestChangeRestored())
        return;

    _updateNotes();
}

// Reads the knobs, not the tree: a key or scale changed on the message thread
// from outside the editor moves its knob before the tree has the new value.
void CantrevoAutoPitchAudioProcessorEditor::_updateNotes()
{
    const auto notes = scale_notes::notesOf ((float) keySlider.getValue(), (int) scaleSlider.getValue());

    for (int k = 0; k < numPitchClasses; ++k)
    {
        const auto on = notes[(size_t) k];
        treeState.getParameter (noteParameterID (k))->setValueNotifyingHost (on ? 1.0f : 0.0f);
        audioProcessor.dsp.setNoteFlag (k, on);
        noteButtonsA[(size_t) k].setToggleState (on, juce::dontSendNotification);
        noteButtonsB[(size_t) k].setToggleState (on, juce::dontSendNotification);
    }
}

// Copies row A's key rather than the tree's value: a note changed on the
// message thread from outside the editor (a restore, say) sets the key before
// the tree has the new value.
void CantrevoAutoPitchAudioProcessorEditor::rowAClicked (int pitchClass)
{
    noteButtonsB[(size_t) pitchClass].setToggleState (noteButtonsA[(size_t) pitchClass].getToggleState(),
                                                      juce::dontSendNotification);
}

void CantrevoAutoPitchAudioProcessorEditor::rowBClicked (int pitchClass)
{
    const auto on = noteButtonsB[(size_t) pitchClass].getToggleState();
    noteButtonsA[(size_t) pitchClass].setToggleState (on, juce::dontSendNotification);
    treeState.getParameter (noteParameterID (pitchClass))->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

void CantrevoAutoPitchAudioProcessorEditor::paint (juce::Graphics& g)
{
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void CantrevoAutoPitchAudioProcessorEditor::resized()
{
    keySlider.setBounds (382, 181, 80, 80);
    smoothSlider.setBounds (469, 86, 170, 170);
    scaleSlider.setBounds (646, 181, 80, 80);
    lrButton.setBounds (707, 359, 33, 33);

    for (size_t k = 0; k < noteKeyPlaces.size(); ++k)
    {
        const auto& place = noteKeyPlaces[k];
        const auto y = place.sharp ? sharpKeyY : naturalKeyY;
        noteButtonsA[k].setBounds (place.rowAX, y, noteKeySize, noteKeySize);
        noteButtonsB[k].setBounds (place.rowBX, y, noteKeySize, noteKeySize);
    }
}
