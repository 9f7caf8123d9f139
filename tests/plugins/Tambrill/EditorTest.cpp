#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarnwell::test;

namespace
{
using Editor = TambrillAudioProcessorEditor;

struct TambrillEditor : PluginEditorFixture<TambrillAudioProcessor, Editor>
{
    // The parameter's own text, as a host shows it.
    juce::String hostText (const juce::String& id) { return processor.treeState.getParameter (id)->getCurrentValueAsText(); }

    juce::TextEditor* startEditing (juce::Label& label)
    {
        label.showEditor();
        return label.getCurrentTextEditor();
    }

    // Types over the selected text of the label's inline editor and presses
    // Return; the editor closes when its messages have run. (Without keyboard
    // focus, as here, the label already takes the text when it hears of the
    // change, as it does when the focus moves away: the same outcome.)
    void type (juce::Label& label, const juce::String& text)
    {
        auto* textEditor = startEditing (label);
        ASSERT_NE (textEditor, nullptr);
        textEditor->insertTextAtCaret (text);
        textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runPendingMessages();
        ASSERT_FALSE (label.isBeingEdited());
    }

    // Types and presses Escape. The key's message would queue behind the
    // text change, which a label without keyboard focus takes as the focus
    // moving away; so this does what the label does on Escape: puts its own
    // text back into the editor and closes it without copying.
    void typeAndEscape (juce::Label& label, const juce::String& text)
    {
        auto* textEditor = startEditing (label);
        ASSERT_NE (textEditor, nullptr);
        textEditor->insertTextAtCaret (text);
        textEditor->setText (label.getText(), false);
        label.hideEditor (true);
        runPendingMessages();
    }
};

struct Control
{
    juce::Slider& knob;
    juce::Label& label;
    const char* id;
    juce::Rectangle<int> knobBounds, labelBounds;
    juce::LookAndFeel& knobLook;
    juce::LookAndFeel& labelLook;
    float fontHeight;
    const char* text;
};

// The four controls as the editor lays them out, showing the texts of
// "1/4 D", -3.5 dB, 75 % and 0 dB.
std::vector<Control> controlsOf (Editor& e)
{
    return {
        { e.timeSlider, e.timeLabel, "time", { 229, 146, 193, 193 }, { 290, 110, 69, 27 },
          e.largeSliderLookAndFeel, e.largeLabelLookAndFeel, 25.0f, "1/4 D" },
        { e.inputSlider, e.inputLabel, "input", { 71, 408, 55, 55 }, { 69, 385, 60, 21 },
          e.smallSliderLookAndFeel, e.smallLabelLookAndFeel, 13.0f, "-3.50 dB" },
        { e.mixSlider, e.mixLabel, "mix", { 297, 408, 55, 55 }, { 295, 385, 60, 21 },
          e.smallSliderLookAndFeel, e.smallLabelLookAndFeel, 13.0f, "75.00 %" },
        { e.outputSlider, e.outputLabel, "output", { 524, 408, 55, 55 }, { 522, 385, 60, 21 },
          e.smallSliderLookAndFeel, e.smallLabelLookAndFeel, 13.0f, "0 dB" },
    };
}

// Where the look-and-feel puts the thumb of `knob`, in the editor.
juce::Point<float> thumbCentreOf (juce::Slider& knob, bool large)
{
    const auto area = knob.getLookAndFeel().getSliderLayout (knob).sliderBounds;
    const auto angles = knob.getRotaryParameters();
    const auto pos = (float) knob.valueToProportionOfLength (knob.getValue());
    const auto geometry = (large ? Editor::LargeSliderLookAndFeel::geometry : Editor::SmallSliderLookAndFeel::geometry) (
        area.getX(), area.getY(), area.getWidth(), area.getHeight(), pos, angles.startAngleRadians, angles.endAngleRadians);
    return geometry.thumb.getCentre() + knob.getPosition().toFloat();
}

juce::Image paintedBy (juce::Component& component, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    draw (g);
    return image;
}
} // namespace

TEST_F (TambrillEditor, opensWithFourKnobsAndTheirLabels)
{
    setParameter (processor, timeID, 14.0f);
    setParameter (processor, inputID, -3.5f);
    setParameter (processor, mixID, 75.0f);
    editor.reset (open());

    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 650, 500));

    for (const auto& c : controlsOf (*editor))
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (c.knob.getBounds(), c.knobBounds);
        EXPECT_EQ (c.knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (c.knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&c.knob.getLookAndFeel(), &c.knobLook);
        EXPECT_EQ (c.knob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        EXPECT_TRUE (c.knob.isVisible());
        EXPECT_EQ ((float) c.knob.getValue(), raw (c.id));

        EXPECT_EQ (c.label.getText(), c.text);
        EXPECT_EQ (c.label.getText(), hostText (c.id));
        EXPECT_EQ (c.label.getBounds(), c.labelBounds);
        EXPECT_EQ (&c.label.getLookAndFeel(), &c.labelLook);
        EXPECT_EQ (c.label.getFont().getHeight(), c.fontHeight);
        EXPECT_TRUE (c.label.getFont().getTypefaceName().startsWith ("DM Sans"));
        EXPECT_EQ (c.label.getFont().getTypefaceStyle(), "Regular");
        EXPECT_EQ (c.label.getJustificationType(), juce::Justification::centred);
        EXPECT_TRUE (c.label.isEditableOnSingleClick());
        EXPECT_FALSE (c.label.isEditableOnDoubleClick());
        EXPECT_EQ (c.label.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        EXPECT_EQ (c.label.findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_TRUE (c.label.isVisible());
    }

    expectOnlyTheThumbDrawn();
}

// The worked figures of both dials: the division knob's 193 x 193 and the
// small knobs' 55 x 55, and an area too small for a dial.
TEST (TambrillKnobGeometry, dialsOfBothSizes)
{
    struct Case
    {
        Editor::KnobGeometry (*geometry) (int, int, int, int, float, float, float);
        int size;
        float radius, lineWidth, arcRadius, centre;
    };

    const Case cases[] = {
        { Editor::LargeSliderLookAndFeel::geometry, 193, 78.636f, 8.0f, 74.636f, 96.5f },
        { Editor::SmallSliderLookAndFeel::geometry, 55, 15.217f, 5.326f, 12.554f, 27.5f },
        { Editor::LargeSliderLookAndFeel::geometry, 19, 0.0f, 0.0f, 0.0f, 10.0f },
        { Editor::SmallSliderLookAndFeel::geometry, 15, 0.0f, 0.0f, 0.0f, 10.0f },
    };

    const auto start = 1.2f * juce::MathConstants<float>::pi;
    const auto end = 2.8f * juce::MathConstants<float>::pi;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        const auto atStart = c.geometry (0, 0, c.size, c.size, 0.0f, start, end);
        EXPECT_NEAR (atStart.radius, c.radius, 0.001f);
        EXPECT_NEAR (atStart.lineWidth, c.lineWidth, 0.001f);
        EXPECT_NEAR (atStart.arcRadius, c.arcRadius, 0.001f);
        EXPECT_EQ (atStart.centre, juce::Point<float> (c.centre, c.centre));
        EXPECT_FLOAT_EQ (atStart.thumb.getWidth(), 2.0f * atStart.lineWidth);
        EXPECT_FLOAT_EQ (atStart.thumb.getHeight(), 2.0f * atStart.lineWidth);

        // The thumb rides the arc: at the start angle at 0, at the end at 1.
        const auto atEnd = c.geometry (0, 0, c.size, c.size, 1.0f, start, end);
        EXPECT_FLOAT_EQ (atEnd.toAngle, end);
        const auto startPoint = atStart.centre.getPointOnCircumference (atStart.arcRadius, start);
        const auto endPoint = atEnd.centre.getPointOnCircumference (atEnd.arcRadius, end);
        EXPECT_LT (atStart.thumb.getCentre().getDistanceFrom (startPoint), 0.001f);
        EXPECT_LT (atEnd.thumb.getCentre().getDistanceFrom (endPoint), 0.001f);

        // The slider area's origin moves everything with it.
        const auto moved = c.geometry (7, 11, c.size, c.size, 0.0f, start, end);
        EXPECT_EQ (moved.thumb, atStart.thumb.translated (7.0f, 11.0f));
    }
}

// Over the artwork only the white thumbs show, where the geometry puts them;
// the arcs leave the art as it is.
TEST_F (TambrillEditor, knobsDrawOnlyTheirThumbOverTheArtwork)
{
    setParameter (processor, timeID, 3.0f);
    setParameter (processor, mixID, 30.0f);

    const auto rendered = renderToImage (*editor);
    const auto artwork = paintedBy (*editor, [this] (juce::Graphics& g) { editor->paint (g); });

    struct Case
    {
        juce::Slider& knob;
        bool large;
    };

    for (const auto& c : { Case { editor->timeSlider, true }, Case { editor->mixSlider, false } })
    {
        const auto thumb = thumbCentreOf (c.knob, c.large).roundToInt();
        EXPECT_EQ (rendered.getPixelAt (thumb.x, thumb.y), juce::Colours::white);

        // Halfway between the start and the thumb lies the value arc; past the
        // thumb the background arc.
        const auto angles = c.knob.getRotaryParameters();
        const auto geometry = (c.large ? Editor::LargeSliderLookAndFeel::geometry : Editor::SmallSliderLookAndFeel::geometry) (
            0, 0, c.knob.getWidth(), c.knob.getHeight(), 0.0f, angles.startAngleRadians, angles.endAngleRadians);

        for (const auto angle : { angles.startAngleRadians + 0.1f, angles.endAngleRadians - 0.1f })
        {
            const auto onArc = (geometry.centre.getPointOnCircumference (geometry.arcRadius, angle)
                                + c.knob.getPosition().toFloat())
                                   .roundToInt();
            EXPECT_EQ (rendered.getPixelAt (onArc.x, onArc.y), artwork.getPixelAt (onArc.x, onArc.y));
        }
    }
}

// A knob with colours of its own shows its arcs in them; a disabled knob
// draws no value arc but still its thumb.
TEST (TambrillKnobLook, ownColoursAndDisabledKnobs)
{
    Editor::LargeSliderLookAndFeel look;
    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setRange (0.0, 1.0);
    knob.setValue (1.0);
    knob.setSize (193, 193);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::blue);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);

    const auto angles = knob.getRotaryParameters();
    const auto geometry = Editor::LargeSliderLookAndFeel::geometry (0, 0, 193, 193, 1.0f, angles.startAngleRadians,
                                                                    angles.endAngleRadians);
    const auto onArc = geometry.centre.getPointOnCircumference (geometry.arcRadius, angles.startAngleRadians + 1.0f).roundToInt();
    const auto thumb = geometry.thumb.getCentre().roundToInt();

    for (const auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        knob.setEnabled (enabled);
        const auto image = renderToImage (knob);
        EXPECT_EQ (image.getPixelAt (onArc.x, onArc.y), enabled ? juce::Colours::red : juce::Colours::blue);
        EXPECT_EQ (image.getPixelAt (thumb.x, thumb.y), juce::Colours::white);
    }

    knob.setLookAndFeel (nullptr);
}

TEST_F (TambrillEditor, draggingTheDivisionKnobShowsEveryName)
{
    setParameter (processor, timeID, 0.0f);

    auto& knob = editor->timeSlider;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const juce::ModifierKeys button (juce::ModifierKeys::leftButtonModifier);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (juce::Point<float> at) {
        return juce::MouseEvent (source, at, button, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, centre, now, 1, false);
    };

    // Grabbing the knob shows its value again.
    editor->timeLabel.setText ("?", juce::dontSendNotification);
    knob.mouseDown (event (centre));
    EXPECT_EQ (editor->timeLabel.getText(), "1/64 T");

    juce::StringArray shown { "1/64 T" };

    for (float up = 2.0f; up <= 260.0f; up += 2.0f)
    {
        knob.mouseDrag (event (centre.translated (0.0f, -up)));
        ASSERT_EQ (editor->timeLabel.getText(), hostText (timeID)) << up;

        if (shown[shown.size() - 1] != editor->timeLabel.getText())
            shown.add (editor->timeLabel.getText());
    }

    knob.mouseUp (event (centre.translated (0.0f, -260.0f)));
    EXPECT_EQ (shown, TambrillAudioProcessor::getDivisionNames());
    EXPECT_EQ (processor.divisionIndex.load(), 19);
}

TEST_F (TambrillEditor, editingOpensOnTheWholeValueText)
{
    setParameter (processor, inputID, -3.5f);

    for (auto* label : { &editor->inputLabel, &editor->timeLabel })
    {
        auto* textEditor = startEditing (*label);
        ASSERT_NE (textEditor, nullptr);
        EXPECT_EQ (textEditor->getText(), label == &editor->timeLabel ? "1/8" : "-3.50 dB");
        EXPECT_EQ (textEditor->getHighlightedRegion(), juce::Range<int> (0, textEditor->getText().length()));
        label->hideEditor (true);
    }

    runPendingMessages();
}

TEST_F (TambrillEditor, typedDivisionNames)
{
    struct Case
    {
        const char* typed;
        int index;
        const char* shown;
    };

    // Only an exact name counts; anything else leaves the division as it was.
    const Case cases[] = {
        { "1/4", 13, "1/4" },     { "1/4 d", 13, "1/4" }, { "quarter", 13, "1/4" }, { "", 13, "1/4" },
        { "2 BARS", 19, "2 BARS" }, { "1/64 T", 0, "1/64 T" }, { " 1/8", 0, "1/64 T" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        ASSERT_NO_FATAL_FAILURE (type (editor->timeLabel, c.typed));
        EXPECT_EQ (raw (timeID), (float) c.index);
        EXPECT_EQ (editor->timeSlider.getValue(), (double) c.index);
        EXPECT_EQ (processor.divisionIndex.load(), c.index);
        EXPECT_EQ (editor->timeLabel.getText(), c.shown);
    }
}

TEST_F (TambrillEditor, typedNumbersAreLimitedAndShownAsApplied)
{
    struct Case
    {
        juce::Label& label;
        const char* id;
        const char* typed;
        float value;
        const char* shown;
    };

    const Case cases[] = {
        { editor->inputLabel, inputID.toRawUTF8(), "6", 6.0f, "6.00 dB" },
        { editor->inputLabel, inputID.toRawUTF8(), "100", 24.0f, "24.00 dB" },
        { editor->inputLabel, inputID.toRawUTF8(), "abc", 0.0f, "0 dB" },
        { editor->inputLabel, inputID.toRawUTF8(), "-0.001", 0.0f, "0 dB" },
        { editor->inputLabel, inputID.toRawUTF8(), "-30 dB", -24.0f, "-24.00 dB" },
        { editor->outputLabel, outputID.toRawUTF8(), "nan", 0.0f, "0 dB" },
        { editor->outputLabel, outputID.toRawUTF8(), "1.234", 1.23f, "1.23 dB" },
        { editor->outputLabel, outputID.toRawUTF8(), "-6dB", -6.0f, "-6.00 dB" },
        { editor->mixLabel, mixID.toRawUTF8(), "150", 100.0f, "100.00 %" },
        { editor->mixLabel, mixID.toRawUTF8(), "-5", 0.0f, "0 %" },
        { editor->mixLabel, mixID.toRawUTF8(), "12.5 %", 12.5f, "12.50 %" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + c.typed);
        setParameter (processor, c.id, 3.0f);
        ASSERT_NO_FATAL_FAILURE (type (c.label, c.typed));
        EXPECT_FLOAT_EQ (raw (c.id), c.value);
        EXPECT_EQ (c.label.getText(), c.shown);
        EXPECT_EQ (c.label.getText(), hostText (c.id));
    }

    // The typed values reached the processor.
    EXPECT_EQ (processor.inputGainDb.load(), -24.0f);
    EXPECT_EQ (processor.outputGainDb.load(), -6.0f);
    EXPECT_EQ (processor.mixPercent.load(), 12.5f);
    EXPECT_EQ (editor->mixSlider.getValue(), 12.5);
}

TEST_F (TambrillEditor, escapeKeepsTheValue)
{
    setParameter (processor, timeID, 14.0f);
    setParameter (processor, outputID, -3.5f);

    typeAndEscape (editor->timeLabel, "1/4");
    EXPECT_EQ (raw (timeID), 14.0f);
    EXPECT_EQ (editor->timeLabel.getText(), "1/4 D");

    typeAndEscape (editor->outputLabel, "12");
    EXPECT_EQ (raw (outputID), -3.5f);
    EXPECT_EQ (editor->outputLabel.getText(), "-3.50 dB");
}

// The VST3 host automates on the audio thread; the knob and the label follow
// once the message thread has run. A project restored on the message thread
// moves them at once.
TEST_F (TambrillEditor, knobsAndLabelsFollowTheHost)
{
    std::thread host ([this] { setParameter (processor, outputID, -6.0f); });
    host.join();
    runPendingMessages();
    EXPECT_EQ (editor->outputSlider.getValue(), -6.0);
    EXPECT_EQ (editor->outputLabel.getText(), "-6.00 dB");

    TambrillAudioProcessor other;
    setParameter (other, timeID, 18.0f);
    setParameter (other, inputID, 4.25f);
    setParameter (other, mixID, 50.0f);
    setParameter (other, outputID, 1.5f);
    const auto project = stateOf (other);
    processor.setStateInformation (project.data(), (int) project.size());

    const char* expected[] = { "1 BAR", "4.25 dB", "50.00 %", "1.50 dB" };
    const auto controls = controlsOf (*editor);

    for (size_t i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE (controls[i].id);
        EXPECT_EQ (controls[i].label.getText(), expected[i]);
        EXPECT_EQ ((float) controls[i].knob.getValue(), raw (controls[i].id));
    }
}

// The text editor of an edited label centres its text and has no frame.
TEST_F (TambrillEditor, editedLabelsAreCentredWithoutAFrame)
{
    for (auto* label : { &editor->timeLabel, &editor->mixLabel })
    {
        auto* textEditor = startEditing (*label);
        ASSERT_NE (textEditor, nullptr);
        const auto image = renderToImage (*textEditor);
        EXPECT_EQ (textEditor->getJustificationType(), juce::Justification::centred);

        const auto background = textEditor->findColour (juce::TextEditor::backgroundColourId);
        const auto expected = juce::Colours::transparentBlack.overlaidWith (background);

        for (const auto& corner : { juce::Point<int> (0, 0), { image.getWidth() - 1, image.getHeight() - 1 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y), expected);

        label->hideEditor (true);
    }

    // (An alert window, the other case, cannot be built without a display.)
    runPendingMessages();
}

// Closing while labels are being edited drops what was typed and leaves the
// parameters as they were.
TEST_F (TambrillEditor, closingWhileEditing)
{
    for (auto* label : { &editor->timeLabel, &editor->outputLabel })
    {
        auto* textEditor = startEditing (*label);
        ASSERT_NE (textEditor, nullptr);
        renderToImage (*editor);
        textEditor->insertTextAtCaret ("2 BARS");
    }

    editor.reset();
    runPendingMessages();
    EXPECT_EQ (raw (timeID), 10.0f);
    EXPECT_EQ (raw (outputID), 0.0f);

    editor.reset (open());
    EXPECT_EQ (editor->timeLabel.getText(), "1/8");
}

// The knob styling stays on JUCE's shared default look after the editor has
// gone, for every knob that uses it.
TEST_F (TambrillEditor, defaultLookKeepsTheWhiteThumbAfterClosing)
{
    editor.reset();
    expectOnlyTheThumbDrawn();

    juce::Slider elsewhere;
    EXPECT_EQ (elsewhere.findColour (juce::Slider::thumbColourId), juce::Colours::white);
    EXPECT_EQ (elsewhere.findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::transparentWhite);
}

TEST_F (TambrillEditor, rendersOverItsArtwork)
{
    const auto artwork = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size);
    ASSERT_TRUE (artwork.isValid());
    EXPECT_EQ (artwork.getWidth(), 2600);
    EXPECT_EQ (artwork.getHeight(), 2000);
    EXPECT_TRUE (artwork.hasAlphaChannel());
    EXPECT_EQ (reinterpret_cast<const unsigned char*> (BinaryData::temp_binary_data_3)[25], 6); // PNG colour type RGBA

    // Each knob's face lies under its bounds: lighter at the centre than the
    // panel at the corner of the bounds.
    for (const auto& c : controlsOf (*editor))
    {
        SCOPED_TRACE (c.id);
        const auto centre = c.knobBounds.getCentre() * 4;
        const auto corner = c.knobBounds.getTopLeft() * 4;
        EXPECT_GT (artwork.getPixelAt (centre.x, centre.y).getBrightness(),
                   artwork.getPixelAt (corner.x, corner.y).getBrightness() + 0.05f);
    }

    setParameter (processor, timeID, 14.0f);
    setParameter (processor, inputID, -3.5f);
    setParameter (processor, mixID, 75.0f);
    EXPECT_TRUE (renderToPng (*editor, "Tambrill", 2.0f).existsAsFile());

    const auto rendered = renderToImage (*editor);
    EXPECT_EQ (rendered.getPixelAt (5, 5), artwork.getPixelAt (20, 20));
    EXPECT_EQ (rendered.getPixelAt (640, 490), artwork.getPixelAt (2560, 1960));

    // The widest division name, and a label being edited.
    setParameter (processor, timeID, 0.0f);
    auto* textEditor = startEditing (editor->outputLabel);
    ASSERT_NE (textEditor, nullptr);
    renderToImage (*editor);
    textEditor->insertTextAtCaret ("-12");
    EXPECT_TRUE (renderToPng (*editor, "Tambrill-editing", 2.0f).existsAsFile());
    editor->outputLabel.hideEditor (true);
    runPendingMessages();
}
