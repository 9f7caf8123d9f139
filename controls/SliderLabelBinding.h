#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwell
{
// How a value label writes its knob's value and reads typed text back.
enum class SliderLabelFormat
{
    number,       // the value with `decimals` decimals, then the suffix; "0" below 0.005
    frequency,    // formatFrequencyToString
    milliseconds, // formatMsToString with `decimals`
    choice        // the entry of `names` at the value's integer index
};

// Keeps a knob and an editable value label in step both ways: the label
// shows the slider's value at once and after every change; text typed into
// the label is read back and set on the slider, which limits it to its range.
// Replaces the slider's onValueChange and the label's onTextChange, each of
// which refers to the other control, so the two are destroyed together. The
// suffix is used by `number` only, the names by `choice` only.
void connectSliderAndLabel (juce::Slider& slider,
                            juce::Label& label,
                            SliderLabelFormat format,
                            int decimals,
                            juce::String suffix,
                            juce::StringArray names);

// "OFF" below 19.5 Hz, "440 Hz", "1.50 kHz" from 1000 Hz.
juce::String formatFrequencyToString (float hz);

// "0 ms" below 0.005 in magnitude, "12.5 ms", "1.50 s" from 1000 ms.
juce::String formatMsToString (float ms, int decimals);
} // namespace tarnwell
