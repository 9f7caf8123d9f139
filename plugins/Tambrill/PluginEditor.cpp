/*
 * Builds the editor: four rotary knobs tied to the tree's parameters through slider attachments,
 * each with an editable label above it that shows the parameter's own value text. Dragging a knob
 * rewrites its label, and typing in a label sets the parameter, by exact division name for the
 * time knob or by number for the others, and then shows the value applied. The two slider
 * look-and-feels share one geometry routine and differ only in the DialRule they pass it. The two
 * label look-and-feels have the same code. All four are members of the editor, installed on the
 * controls and taken off again in the destructor.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "Parameters.h"
#include "controls/DMSansRegular.h"
#include "controls/KnobArcs.h"
#include "shell/EditorShell.h"
#include "shell/ParameterText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// How a slider look-and-feel sizes its dial in the area it is given.
struct DialRule
{
    // The shorter side of the area inside the margin is divided by this to give the knob's radius.
    float radiusDivisor;
    float lineWidthRatio; // of the radius
    // Upper limit on the line width. It is infinity for the small dial, so that dial's width is
    // always radius times the ratio.
    float maximumLineWidth;
};

// For a 193-pixel square: the area inside the margin is 173, the radius is 173 / 2.2 = 78.6, and
// the line width is min (39.3, 8) = 8, so the thumb is 16 pixels across.
constexpr DialRule largeDial { 2.2f, 0.5f, 8.0f };
// For a 55-pixel square: the area inside the margin is 35, the radius is 35 / 2.3 = 15.2, and the
// line width is 15.2 x 0.35 = 5.3 with no cap, so the thumb is about 10.6 pixels across.
constexpr DialRule smallDial { 2.3f, 0.35f, std::numeric_limits<float>::infinity() };

constexpr float marginPixels = 10.0f;
// Pi over two as a float. It is subtracted from the slider's clockwise-from-twelve angle so that
// cos and sin, which start at three o'clock, place the thumb.
constexpr float quarterTurn = 1.5707964f;

constexpr float largeFontHeight = 25.0f;
constexpr float smallFontHeight = 13.0f;

// Derives every size from the area and the rule, then puts the thumb's centre on the arc radius at
// the value angle. The thumb is a square of twice the line width around that point.
TambrillAudioProcessorEditor::KnobGeometry knobGeometry (const DialRule& rule, int x, int y, int width, int height,
                                                         float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (marginPixels);

    TambrillAudioProcessorEditor::KnobGeometry knob;
    knob.centre = area.getCentre();
    // The shorter side keeps the dial inside an area that isn't square.
    knob.radius = std::min (area.getWidth(), area.getHeight()) / rule.radiusDivisor;
    knob.lineWidth = std::min (knob.radius * rule.lineWidthRatio, rule.maximumLineWidth);
    // The arcs are stroked centred on this radius, so pulling it in by half the line width keeps
    // the whole stroke within the radius.
    knob.arcRadius = knob.radius - knob.lineWidth * 0.5f;
    // Linear along the rotary range: a slider position of 0.5 lands halfway between the start and
    // end angles.
    knob.toAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto diameter = knob.lineWidth * 2.0f;
    // At toAngle 0 this gives cos (-pi/2) = 0 and sin (-pi/2) = -1, a point straight above the
    // centre, since y grows downward.
    const auto thumbX = knob.centre.x + knob.arcRadius * std::cos (knob.toAngle - quarterTurn);
    const auto thumbY = knob.centre.y + knob.arcRadius * std::sin (knob.toAngle - quarterTurn);
    knob.thumb = { thumbX - diameter * 0.5f, thumbY - diameter * 0.5f, diameter, diameter };
    return knob;
}

// LookAndFeel_V4's knob: background arc, value arc (enabled sliders only),
// thumb, in the slider's colours.
void drawKnob (juce::Graphics& g, const TambrillAudioProcessorEditor::KnobGeometry& knob,
               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    tarnwell::strokeKnobArcs (g, knob.centre, knob.arcRadius, knob.lineWidth, rotaryStartAngle, rotaryEndAngle,
                              knob.toAngle, slider);

    // The thumb is filled after the arcs, so it lies on top of them.
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (knob.thumb);
}

// Only the thumb is opaque. Both arcs are still stroked, but in transparent colours.
void setKnobColours (juce::LookAndFeel& look)
{
    look.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    look.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentWhite);
    look.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentWhite);
}

// White text with a transparent outline and background, so only the text shows over the artwork,
// also while the label is being edited.
void setLabelColours (juce::LookAndFeel& look)
{
    look.setColour (juce::Label::textColourId, juce::Colours::white);
    look.setColour (juce::Label::outlineColourId, juce::Colours::transparentWhite);
    look.setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
    look.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentWhite);
}

// The text being edited is centred; in an alert window the background has no
// line under it.
void fillLabelEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    // Set on every background fill, so the editor a label opens is centred from its first paint
    // on.
    textEditor.setJustification (juce::Justification::centred);

    const auto background = textEditor.findColour (juce::TextEditor::backgroundColourId);

    if (dynamic_cast<juce::AlertWindow*> (textEditor.getParentComponent()) != nullptr)
    {
        g.setColour (background);
        g.fillRect (0, 0, width, height);
    }
    else
    {
        g.fillAll (background);
    }
}
} // namespace

// Both slider look-and-feels start with the same colours; their geometry differs only in the dial
// rule.
TambrillAudioProcessorEditor::LargeSliderLookAndFeel::LargeSliderLookAndFeel() { setKnobColours (*this); }
TambrillAudioProcessorEditor::LargeSliderLookAndFeel::~LargeSliderLookAndFeel() = default;

TambrillAudioProcessorEditor::KnobGeometry
    TambrillAudioProcessorEditor::LargeSliderLookAndFeel::geometry (int x, int y, int width, int height, float sliderPos,
                                                                   float rotaryStartAngle, float rotaryEndAngle)
{
    return knobGeometry (largeDial, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
}

void TambrillAudioProcessorEditor::LargeSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                                            float sliderPos, float rotaryStartAngle,
                                                                            float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, geometry (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle),
              rotaryStartAngle, rotaryEndAngle, slider);
}

juce::Slider::SliderLayout TambrillAudioProcessorEditor::LargeSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // The layout is called by its qualified LookAndFeel_V2 name, so no version that a class
    // between V2 and this one defines takes part.
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}

TambrillAudioProcessorEditor::SmallSliderLookAndFeel::SmallSliderLookAndFeel() { setKnobColours (*this); }
TambrillAudioProcessorEditor::SmallSliderLookAndFeel::~SmallSliderLookAndFeel() = default;

TambrillAudioProcessorEditor::KnobGeometry
    TambrillAudioProcessorEditor::SmallSliderLookAndFeel::geometry (int x, int y, int width, int height, float sliderPos,
                                                                   float rotaryStartAngle, float rotaryEndAngle)
{
    return knobGeometry (smallDial, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle);
}

void TambrillAudioProcessorEditor::SmallSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                                            float sliderPos, float rotaryStartAngle,
                                                                            float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, geometry (x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle),
              rotaryStartAngle, rotaryEndAngle, slider);
}

juce::Slider::SliderLayout TambrillAudioProcessorEditor::SmallSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}

// Both label look-and-feels take the same colours and share the editor background below.
TambrillAudioProcessorEditor::LargeLabelLookAndFeel::LargeLabelLookAndFeel() { setLabelColours (*this); }
TambrillAudioProcessorEditor::LargeLabelLookAndFeel::~LargeLabelLookAndFeel() = default;

void TambrillAudioProcessorEditor::LargeLabelLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                                   juce::TextEditor& textEditor)
{
    fillLabelEditorBackground (g, width, height, textEditor);
}

// Left empty so an edited label shows no outline.
void TambrillAudioProcessorEditor::LargeLabelLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

TambrillAudioProcessorEditor::SmallLabelLookAndFeel::SmallLabelLookAndFeel() { setLabelColours (*this); }
TambrillAudioProcessorEditor::SmallLabelLookAndFeel::~SmallLabelLookAndFeel() = default;

void TambrillAudioProcessorEditor::SmallLabelLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                                   juce::TextEditor& textEditor)
{
    fillLabelEditorBackground (g, width, height, textEditor);
}

void TambrillAudioProcessorEditor::SmallLabelLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

TambrillAudioProcessorEditor::TambrillAudioProcessorEditor (TambrillAudioProcessor& p,
                                                            juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (&p), treeState (tree)
{
    // The controls are built and attached before setSize, and the call to resized that setSize
    // makes then gives them their bounds.
    initializeControls();

    // The editor has no look-and-feel of its own yet: this is the shared default.
    tarnwell::styleArtworkKnobs();

    setSize (editorWidth, editorHeight);
}

TambrillAudioProcessorEditor::~TambrillAudioProcessorEditor()
{
    // The look-and-feel members are declared after the sliders and labels, so they are destroyed
    // first. Clearing them here, before any member is destroyed, leaves no control pointing at a
    // look-and-feel that is gone.
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &timeSlider, &timeLabel, &inputSlider, &inputLabel, &mixSlider, &mixLabel, &outputSlider, &outputLabel })
        control->setLookAndFeel (nullptr);
}

// Both typefaces come from the same embedded font data; only the font heights differ, 25 for the
// time label and 13 for the rest.
void TambrillAudioProcessorEditor::initializeControls()
{
    // Made from the embedded bytes on first use, then shared by every editor
    // of the process.
    static const juce::Typeface::Ptr largeLabelTF =
        juce::Typeface::createSystemTypefaceFor (tarnwell::fonts::dmSansRegular, static_cast<size_t> (tarnwell::fonts::dmSansRegularSize));
    static const juce::Typeface::Ptr smallLabelTF =
        juce::Typeface::createSystemTypefaceFor (tarnwell::fonts::dmSansRegular, static_cast<size_t> (tarnwell::fonts::dmSansRegularSize));

    juce::Font largeFont (largeLabelTF);
    largeFont.setHeight (largeFontHeight);
    juce::Font smallFont (smallLabelTF);
    smallFont.setHeight (smallFontHeight);

    // Only the time control gets the large look-and-feels and font; the other three share the
    // small ones.
    initializeControl (timeSlider, timeAttachment, timeLabel, timeID, largeSliderLookAndFeel, largeLabelLookAndFeel, largeFont);
    initializeControl (inputSlider, inputAttachment, inputLabel, inputID, smallSliderLookAndFeel, smallLabelLookAndFeel, smallFont);
    initializeControl (mixSlider, mixAttachment, mixLabel, mixID, smallSliderLookAndFeel, smallLabelLookAndFeel, smallFont);
    initializeControl (outputSlider, outputAttachment, outputLabel, outputID, smallSliderLookAndFeel, smallLabelLookAndFeel, smallFont);
}

// Sets up one knob and its label in order: knob style, attachment to the parameter, the label
// refresh on drag and value change, then the label's style and its editing callbacks.
void TambrillAudioProcessorEditor::initializeControl (juce::Slider& knob,
                                                      std::unique_ptr<Attachment>& attachment,
                                                      juce::Label& label,
                                                      const juce::String& parameterID,
                                                      juce::LookAndFeel& knobLook,
                                                      juce::LookAndFeel& labelLook,
                                                      const juce::Font& font)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // No text box on the knob, because the label above it shows the value.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (&knobLook);
    knob.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (knob);
    // Created before onValueChange is set, so the value the attachment gives the knob now does not
    // call showValue. That is why the label's first text is set directly further down.
    attachment = std::make_unique<Attachment> (treeState, parameterID, knob);

    // The label is captured by reference and the parameter ID by copy.
    const auto showValue = [this, &label, parameterID] { label.setText (valueText (parameterID), juce::dontSendNotification); };
    // Also run when a drag starts, so a click with no movement still refreshes the label.
    knob.onDragStart = showValue;
    knob.onValueChange = showValue;

    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    // A single click opens the editor, and losing focus keeps the typed text, so onEditorHide then
    // applies it.
    label.setEditable (true, false, false);
    label.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    label.setLookAndFeel (&labelLook);
    label.setText (valueText (parameterID), juce::dontSendNotification);
    addAndMakeVisible (label);

    // The inline editor opens on the whole value text, selected, so that
    // typing replaces it.
    label.onEditorShow = [this, &label, parameterID] {
        if (auto* textEditor = label.getCurrentTextEditor())
        {
            const auto text = valueText (parameterID);
            // Passing true sends the text-change message to the editor's listeners.
            textEditor->setText (text, true);
            textEditor->setHighlightedRegion ({ 0, text.length() });
        }
    };

    // The time parameter is a choice and takes division names; the others take numbers.
    if (parameterID == timeID)
        label.onEditorHide = [this] { applyTypedDivision(); };
    else
        label.onEditorHide = [this, &label, parameterID] { applyTypedNumber (label, parameterID); };
}

// Only an exact division name counts; any other text puts the current name back.
void TambrillAudioProcessorEditor::applyTypedDivision()
{
    const auto names = TambrillAudioProcessor::getDivisionNames();
    // StringArray::indexOf matches case-sensitively and whole: text equal to the third name gives
    // index 2, any other text gives -1.
    const auto index = names.indexOf (timeLabel.getText());

    if (index < 0)
    {
        timeLabel.setText (valueText (timeID), juce::dontSendNotification);
        return;
    }

    auto* parameter = treeState.getParameter (timeID);
    // The index is converted to the parameter's 0 to 1 range: index 2 is sent as convertTo0to1
    // (2.0). Notifying the host also reaches the tree's listeners, so the attachment moves the
    // knob.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (index)));
    // The label shows the matched name itself.
    timeLabel.setText (names[index], juce::dontSendNotification);
}

// The text's leading number, limited to the parameter's range; the label then
// shows the value applied. A text without a number (or "nan") gives 0.
void TambrillAudioProcessorEditor::applyTypedNumber (juce::Label& label, const juce::String& parameterID)
{
    auto* parameter = treeState.getParameter (parameterID);
    // For the input parameter, whose range is -24 to 24, typing 30 sets the top of the range, and
    // the label then shows the value text for 24 dB.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (tarnwell::parameterTextToValue (label.getText())));
    label.setText (valueText (parameterID), juce::dontSendNotification);
}

// The parameter's own text of its current value. The tree's raw value is only
// a copy, taken after the attachment has moved the knob when the change is
// made on the message thread (a restored project, say), so reading it from the
// knob's callback would show the value before the change.
juce::String TambrillAudioProcessorEditor::valueText (const juce::String& parameterID) const
{
    return treeState.getParameter (parameterID)->getCurrentValueAsText();
}

void TambrillAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Draws the embedded artwork. JUCE paints child components after their parent, so the knobs
    // and labels appear on top of it.
    tarnwell::paintArtwork (g, *this, BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size);
}

// Fixed positions in the fixed 650 by 500 editor, with each label just above its knob. For
// example, the input label ends at y 406 and its knob starts at 408.
void TambrillAudioProcessorEditor::resized()
{
    // A 193-pixel square, sized by the large dial rule.
    timeSlider.setBounds (229, 146, 193, 193);
    timeLabel.setBounds (290, 110, 69, 27);
    // The three small knobs are 55-pixel squares in one row at y 408.
    inputSlider.setBounds (71, 408, 55, 55);
    inputLabel.setBounds (69, 385, 60, 21);
    mixSlider.setBounds (297, 408, 55, 55);
    mixLabel.setBounds (295, 385, 60, 21);
    outputSlider.setBounds (524, 408, 55, 55);
    outputLabel.setBounds (522, 385, 60, 21);
}
