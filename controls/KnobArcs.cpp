/*
 * Strokes a rotary knob's two arcs with one stroke that has curved joints and rounded ends. The
 * whole travel goes in the slider's outline colour. Then, on an enabled slider only, the travel up
 * to toAngle goes in its fill colour, drawn second so it lies over the first.
 */
#include "controls/KnobArcs.h"

namespace tarnwell
{
void strokeKnobArcs (juce::Graphics& g, juce::Point<float> centre, float arcRadius, float lineWidth,
                     float rotaryStartAngle, float rotaryEndAngle, float toAngle, juce::Slider& slider)
{
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path background;
    background.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (background, stroke);

    // A disabled slider shows the background arc alone, with no value arc.
    if (slider.isEnabled())
    {
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, toAngle, true);
        g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
        g.strokePath (value, stroke);
    }
}
} // namespace tarnwell
