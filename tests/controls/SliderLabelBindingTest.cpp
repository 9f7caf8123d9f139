/*
 * Checks connectSliderAndLabel in its number, frequency, milliseconds and choice formats. The
 * tests cover the texts the label shows for a slider value, how typed text is read back and then
 * limited and snapped by the slider, and when the slider notifies. They also check that a
 * parameter attachment works in either order and that connecting again replaces the earlier
 * binding. Most tests go through the Bound fixture, which types as a user would and counts the
 * slider's notifications.
 */
#include "controls/SliderLabelBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <limits>

using namespace tarnwell;

namespace
{
// Seven names, so the valid choice indices run from 0 to 6.
const juce::StringArray shapeNames { "Classic", "Punch", "Quick", "Short", "Shorter", "Tight", "Tighter" };

// A knob and its value label, bound; `changes` counts the slider's own
// notifications.
struct Bound : juce::Slider::Listener
{
    // Range and value are set silently, before the listener is added, so changes counts only what
    // happens after construction.
    Bound (double minimum, double maximum, double interval, double value)
    {
        slider.setRange (minimum, maximum, interval);
        slider.setValue (value, juce::dontSendNotification);
        slider.addListener (this);
        label.setEditable (true);
    }

    ~Bound() override { slider.removeListener (this); }

    // Returns the fixture so that a test can read the label straight after connecting.
    Bound& connect (SliderLabelFormat format, int decimals, const juce::String& suffix = {}, const juce::StringArray& names = {})
    {
        connectSliderAndLabel (slider, label, format, decimals, suffix, names);
        return *this;
    }

    // Types into the label as a person would, and presses return.
    void type (const juce::String& text)
    {
        // hideEditor(false) keeps the editor's text instead of discarding it, which commits it as
        // pressing return would.
        label.showEditor();
        label.getCurrentTextEditor()->setText (text, false);
        label.hideEditor (false);
    }

    juce::String shows (double value)
    {
        // Synchronous, so the label is rewritten before its text is read; setting the value the
        // slider already holds sends no notification.
        slider.setValue (value, juce::sendNotificationSync);
        return label.getText();
    }

    void sliderValueChanged (juce::Slider*) override { ++changes; }

    juce::Slider slider;
    juce::Label label;
    int changes = 0;
};

// With interval 0 and a range of plus or minus a billion, the slider neither clamps nor snaps any
// case value.
constexpr double huge = 1.0e9;
} // namespace

TEST (SliderLabelBinding, numberTexts)
{
    struct Case
    {
        int decimals;
        const char* suffix;
        double value;
        const char* text;
    };

    // Values that round to zero at the given decimals show a bare "0" with no sign or decimals
    // (0.0049, -0.005). With zero decimals the number appears in a short general form, so 19.5
    // stays and 1234567 becomes "1.23457e+06".
    const Case cases[] = {
        { 2, " dB", 0.0, "0 dB" },          { 2, " dB", 0.0049, "0 dB" },        { 2, " dB", -0.0049, "0 dB" },
        { 2, " dB", 0.01, "0.01 dB" },      { 2, " dB", -3.5, "-3.50 dB" },      { 2, " %", 100.0, "100.00 %" },
        { 0, " deg", 45.0, "45 deg" },      { 0, " deg", 0.001, "0 deg" },       { 1, " %", 37.5, "37.5 %" },
        { 0, "", 19.5, "19.5" },            { 0, "", 1234567.0, "1.23457e+06" }, { 3, "", 0.004, "0" },
        { 2, " dB", 12.5, "12.50 dB" },     { 2, " dB", 0.005, "0 dB" },         { 2, " dB", -0.005, "0 dB" },
    };

    for (const auto& c : cases)
    {
        // A fresh knob for each case, starting at 1.0, which no case uses, so every shows() call
        // changes the value and rewrites the label.
        Bound knob (-huge, huge, 0.0, 1.0);
        knob.connect (SliderLabelFormat::number, c.decimals, c.suffix);
        EXPECT_EQ (knob.shows (c.value), c.text) << c.value;
    }
}

TEST (SliderLabelBinding, frequencyAndTimeTexts)
{
    // Below 19.5 Hz the label reads "OFF"; from 1000 Hz it switches to kHz with two decimals.
    const std::pair<float, const char*> frequencies[] = {
        { 0.0f, "OFF" },         { -100.0f, "OFF" },       { 19.4f, "OFF" },       { 19.5f, "19.5 Hz" },
        { 440.0f, "440 Hz" },    { 999.0f, "999 Hz" },     { 1000.0f, "1.00 kHz" }, { 1500.0f, "1.50 kHz" },
        { 20000.0f, "20.00 kHz" },
    };

    for (const auto& [hz, text] : frequencies)
        EXPECT_EQ (formatFrequencyToString (hz), text) << hz;

    // From 1000 ms the time shows in seconds with the given decimals; -1500 stays in ms, and
    // values that round to zero show "0 ms".
    const std::tuple<float, int, const char*> times[] = {
        { 0.0f, 2, "0 ms" },        { 0.004f, 2, "0 ms" },     { 0.005f, 2, "0 ms" },     { -0.004f, 1, "0 ms" },      { 12.5f, 1, "12.5 ms" },
        { 1500.0f, 2, "1.50 s" },   { 1000.0f, 0, "1 s" },     { -1500.0f, 2, "-1500.00 ms" }, { 250.0f, 0, "250 ms" },
    };

    for (const auto& [ms, decimals, text] : times)
        EXPECT_EQ (formatMsToString (ms, decimals), text) << ms;

    Bound cutoff (0.0, 20000.0, 0.0, 1500.0);
    // Connecting writes the label from the slider's current value at once; kHz keeps two decimals
    // even when 0 are asked for.
    EXPECT_EQ (cutoff.connect (SliderLabelFormat::frequency, 0).label.getText(), "1.50 kHz");
    Bound time (0.0, 5000.0, 0.0, 12.5);
    EXPECT_EQ (time.connect (SliderLabelFormat::milliseconds, 1).label.getText(), "12.5 ms");
}

TEST (SliderLabelBinding, choiceShowsTheEntryAtTheTruncatedIndex)
{
    // The range reaches beyond the seven entries. The value is truncated to an index, so 2.9 gives
    // "Quick" and -0.5 gives "Classic", while -1, 7 and 10 fall outside and show nothing. The
    // suffix is never appended.
    Bound shape (-2.0, 10.0, 0.0, 0.0);
    shape.connect (SliderLabelFormat::choice, 0, " ignored", shapeNames);

    const std::pair<double, const char*> cases[] = {
        { 0.0, "Classic" }, { 1.0, "Punch" }, { 6.0, "Tighter" }, { 2.9, "Quick" },
        { -0.5, "Classic" }, { -1.0, "" },    { 7.0, "" },        { 10.0, "" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (shape.shows (value), text) << value;
}

TEST (SliderLabelBinding, typedNumbersLoseTheSuffixAndAreLimitedByTheSlider)
{
    // The suffix is dropped wherever it stands; unreadable text, "" and "nan" read as 0. The
    // slider then limits and snaps the number: "100" and "2.5e1" give 24, "-inf" gives -24, and
    // "1.234" snaps to 1.23 on the 0.01 interval.
    const std::pair<const char*, double> cases[] = {
        { "-3 dB", -3.0 }, { "-3dB", -3.0 },   { " -3 ", -3.0 },  { "abc", 0.0 },   { "100", 24.0 },
        { "-100 dB", -24.0 }, { " dB-6", -6.0 }, { "-6 dB dB", -6.0 }, { "2.5e1", 24.0 }, { "", 0.0 },
        { "nan", 0.0 },    { "-inf", -24.0 },  { "1.234 dB", 1.23 },
    };

    for (const auto& [typed, value] : cases)
    {
        // Starts at 5, which no case expects, so each typed entry actually moves the slider.
        Bound input (-24.0, 24.0, 0.01, 5.0);
        input.connect (SliderLabelFormat::number, 2, " dB");
        input.type (typed);
        EXPECT_NEAR (input.slider.getValue(), value, 1.0e-9) << typed;
        EXPECT_EQ (input.label.getText(), input.shows (input.slider.getValue())) << typed;
    }
}

TEST (SliderLabelBinding, typedChoiceNamesMatchWholeAndCaseSensitively)
{
    Bound shape (0.0, 6.0, 1.0, 0.0);
    shape.connect (SliderLabelFormat::choice, 0, {}, shapeNames);
    EXPECT_EQ (shape.label.getText(), "Classic");

    // No entry matches: index -1, which the knob limits to its first entry,
    // already selected, so nothing changes and the typed text stays.
    shape.type ("punch");
    EXPECT_EQ (shape.slider.getValue(), 0.0);
    EXPECT_EQ (shape.label.getText(), "punch");
    EXPECT_EQ (shape.changes, 0);

    shape.type ("Punch");
    EXPECT_EQ (shape.slider.getValue(), 1.0);
    EXPECT_EQ (shape.label.getText(), "Punch");

    // The trailing space matches no entry, so the index is -1 and is limited to 0. Unlike "punch",
    // this moves the knob away from 1, so the label is rewritten as "Classic".
    shape.type ("Tighter ");
    EXPECT_EQ (shape.slider.getValue(), 0.0);
    EXPECT_EQ (shape.label.getText(), "Classic");

    shape.type ("Tighter");
    EXPECT_EQ (shape.slider.getValue(), 6.0);
    EXPECT_EQ (shape.label.getText(), "Tighter");
}

TEST (SliderLabelBinding, typingTheCurrentValueKeepsTheTypedText)
{
    Bound mix (0.0, 100.0, 0.01, 50.0);
    mix.connect (SliderLabelFormat::number, 2, " %");
    EXPECT_EQ (mix.label.getText(), "50.00 %");

    // "50" equals the current value, so no notification fires and the typed text is not
    // reformatted; a real change later rewrites it.
    mix.type ("50");
    EXPECT_EQ (mix.changes, 0);
    EXPECT_EQ (mix.label.getText(), "50");

    mix.slider.setValue (60.0, juce::sendNotificationSync);
    EXPECT_EQ (mix.label.getText(), "60.00 %");
}

TEST (SliderLabelBinding, textSetWithoutNotificationNeverReachesTheSlider)
{
    Bound mix (0.0, 100.0, 0.01, 50.0);
    mix.connect (SliderLabelFormat::number, 2, " %");

    // Only text set with a notification is parsed and sent to the slider.
    mix.label.setText ("75", juce::dontSendNotification);
    EXPECT_EQ (mix.slider.getValue(), 50.0);
    EXPECT_EQ (mix.changes, 0);
}

TEST (SliderLabelBinding, typedFrequenciesAndTimesReadInTheSlidersUnit)
{
    // "kHz" and "s" multiply by 1000 in any case and "OFF" reads as 0. The slider then limits
    // 50000 to 20000, and "nan s" reads as 0.
    const std::tuple<SliderLabelFormat, const char*, double> cases[] = {
        { SliderLabelFormat::frequency, "440", 440.0 },      { SliderLabelFormat::frequency, "440 Hz", 440.0 },
        { SliderLabelFormat::frequency, "1.50 kHz", 1500.0 }, { SliderLabelFormat::frequency, "2khz", 2000.0 },
        { SliderLabelFormat::frequency, "OFF", 0.0 },        { SliderLabelFormat::frequency, "50 kHz", 20000.0 },
        { SliderLabelFormat::milliseconds, "12.5", 12.5 },   { SliderLabelFormat::milliseconds, "12.5 ms", 12.5 },
        { SliderLabelFormat::milliseconds, "1.50 s", 1500.0 }, { SliderLabelFormat::milliseconds, "2 S", 2000.0 },
        { SliderLabelFormat::milliseconds, "0 ms", 0.0 },    { SliderLabelFormat::milliseconds, "nan s", 0.0 },
    };

    for (const auto& [format, typed, value] : cases)
    {
        // Starts at 100, which no case expects, so each typed entry is a change.
        Bound knob (0.0, 20000.0, 0.0, 100.0);
        knob.connect (format, 2);
        knob.type (typed);
        EXPECT_DOUBLE_EQ (knob.slider.getValue(), value) << typed;
    }

    // What the label shows reads back as the same value.
    Bound cutoff (0.0, 20000.0, 0.0, 2500.0);
    cutoff.connect (SliderLabelFormat::frequency, 0);
    // The label reads "2.50 kHz"; with a trailing space added it still parses back to exactly
    // 2500.
    cutoff.type (cutoff.label.getText() + " ");
    EXPECT_DOUBLE_EQ (cutoff.slider.getValue(), 2500.0);
}

TEST (SliderLabelBinding, labelFollowsTheParameterWhicheverWayItIsAttached)
{
    for (const bool connectFirst : { true, false })
    {
        // Range -24 to 24 in steps of 0.01, defaulting to -6.
        juce::AudioParameterFloat gain ({ "gain", 1 }, "Gain", { -24.0f, 24.0f, 0.01f }, -6.0f);
        juce::Slider slider;
        juce::Label label;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
        SCOPED_TRACE (connectFirst ? "connected, then attached" : "attached, then connected");

        if (connectFirst)
            connectSliderAndLabel (slider, label, SliderLabelFormat::number, 2, " dB", {});

        attachment = std::make_unique<juce::SliderParameterAttachment> (gain, slider);

        if (! connectFirst)
            connectSliderAndLabel (slider, label, SliderLabelFormat::number, 2, " dB", {});

        // Whichever came first, the attachment has set the slider from the parameter and the label
        // shows that value.
        EXPECT_EQ (label.getText(), "-6.00 dB");

        // Automation on the message thread reaches the label through the slider.
        gain.setValueNotifyingHost (gain.convertTo0to1 (3.5f));
        EXPECT_EQ (label.getText(), "3.50 dB");

        // A typed value reaches the parameter through the slider.
        label.setText ("-12 dB", juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (gain.get(), -12.0f);
        EXPECT_EQ (label.getText(), "-12.00 dB");
    }
}

TEST (SliderLabelBinding, connectingAgainReplacesBothCallbacks)
{
    Bound knob (0.0, 100.0, 0.0, 10.0);
    knob.connect (SliderLabelFormat::number, 2, " dB");
    // The second call replaces both the formatting and the parsing: one decimal with " %".
    knob.connect (SliderLabelFormat::number, 1, " %");
    EXPECT_EQ (knob.label.getText(), "10.0 %");

    // Parsed with the new suffix and shown in the new format.
    knob.type ("20 %");
    EXPECT_EQ (knob.slider.getValue(), 20.0);
    EXPECT_EQ (knob.label.getText(), "20.0 %");
}
