#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwell
{
// The two arcs of a rotary knob as LookAndFeel_V4 strokes them: the whole
// travel in the slider's outline colour and, on an enabled slider, the travel
// from the start to toAngle in its fill colour.
void strokeKnobArcs (juce::Graphics& g, juce::Point<float> centre, float arcRadius, float lineWidth,
                     float rotaryStartAngle, float rotaryEndAngle, float toAngle, juce::Slider& slider);
} // namespace tarnwell
