/*
 * Paints a rotary knob from a single Geometry computed from the slider's bounds, position and
 * angles. The layers go in order, each over the last: disc, then the arcs through strokeKnobArcs,
 * then the dot, then the ring. The constructor sets look-and-feel default colours of a white dot
 * and transparent arcs, so the arcs show only where a slider sets its own colours.
 */
#include "controls/RotaryDotSlider.h"

#include "controls/KnobArcs.h"

#include <algorithm>
#include <cmath>

namespace tarnwell
{
namespace
{
constexpr int marginPixels = 10;
constexpr float maximumLineWidth = 8.0f;
// Angles run from twelve o'clock, while cos and sin run from three o'clock, so a quarter turn is
// subtracted. At toAngle 0 the dot sits at centre.y minus arcRadius, straight above the centre.
constexpr float quarterTurn = 1.5707964f;
} // namespace

RotaryDotSlider::RotaryDotSlider (juce::Colour knobColourToUse, float ringThicknessToUse, float arcInsetRatioToUse, float dotSizeRatioToUse)
    : knobColour (knobColourToUse),
      ringThickness (ringThicknessToUse),
      arcInsetRatio (arcInsetRatioToUse),
      dotSizeRatio (dotSizeRatioToUse)
{
    setColour (juce::Slider::thumbColourId, juce::Colours::white);
    setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentWhite);
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentWhite);
}

RotaryDotSlider::~RotaryDotSlider() = default;

RotaryDotSlider::Geometry RotaryDotSlider::geometry (int x, int y, int width, int height,
                                                     float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle) const
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // The area loses 10 pixels on each side: an 80 by 80 slider leaves 60 by 60.
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (static_cast<float> (marginPixels));

    Geometry g;
    // The disc and the ring ignore x and y: they sit on the component's origin.
    g.disc = { 1.0f, 1.0f, w - 2.0f, h - 2.0f };
    // For that 80 by 80 slider the radius is 30, and an inset ratio of 0.1 gives an arcRadius of
    // 30 - 8 = 22.
    g.radius = std::min (area.getWidth(), area.getHeight()) * 0.5f;
    g.arcRadius = g.radius - arcInsetRatio * w;
    g.centre = { static_cast<float> (x + marginPixels) + area.getWidth() * 0.5f,
                 static_cast<float> (y + marginPixels) + area.getHeight() * 0.5f };
    // The line width is capped at 8, so the 30-pixel radius gives 8 rather than 15.
    g.lineWidth = std::min (g.radius * 0.5f, maximumLineWidth);
    // This interpolates linearly, so a proportion of 0.5 lands midway between the start and end
    // angles.
    g.toAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    const auto diameter = dotSizeRatio * w;
    const auto dotX = g.centre.x + g.arcRadius * std::cos (g.toAngle - quarterTurn);
    const auto dotY = g.centre.y + g.arcRadius * std::sin (g.toAngle - quarterTurn);
    // The dot's rectangle is centred on its point on the arc, and its size scales with the width.
    g.dot = { dotX - diameter * 0.5f, dotY - diameter * 0.5f, diameter, diameter };
    return g;
}

void RotaryDotSlider::drawRotarySlider (juce::Graphics& g,
                                        int x,
                                        int y,
                                        int width,
                                        int height,
                                        float sliderPosProportional,
                                        float rotaryStartAngle,
                                        float rotaryEndAngle,
                                        juce::Slider& slider)
{
    const auto knob = geometry (x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle);

    g.setColour (knobColour);
    g.fillEllipse (knob.disc);

    strokeKnobArcs (g, knob.centre, knob.arcRadius, knob.lineWidth, rotaryStartAngle, rotaryEndAngle, knob.toAngle, slider);

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (knob.dot);

    g.setColour (juce::Colours::white);
    // The ring comes last, so it covers the disc's edge at ringThickness.
    g.drawEllipse (knob.disc, ringThickness);
}

juce::Slider::SliderLayout RotaryDotSlider::getSliderLayout (juce::Slider& slider)
{
    // The V2 layout is used in place of the one inherited from LookAndFeel_V4.
    return juce::LookAndFeel_V2::getSliderLayout (slider);
}
} // namespace tarnwell
