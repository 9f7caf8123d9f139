#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwell
{
// Look-and-feel of a rotary knob drawn over the editor's artwork, in five
// layers: a disc in the knob's colour, a background arc over the whole rotary
// range, a value arc up to the current position (enabled sliders only), a
// position dot and a white outer ring. One instance can serve every knob of a
// style: size, value and angles come from each slider.
class RotaryDotSlider : public juce::LookAndFeel_V4
{
public:
    // Ratios are fractions of the slider's width.
    RotaryDotSlider (juce::Colour knobColour, float ringThickness, float arcInsetRatio, float dotSizeRatio);
    ~RotaryDotSlider() override;

    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPosProportional,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    // Where the layers of one knob go.
    struct Geometry
    {
        juce::Rectangle<float> disc;   // disc and ring, from the component's origin
        juce::Point<float> centre;     // of the arcs
        float radius = 0.0f;           // of the area inside the 10-pixel margin
        float arcRadius = 0.0f;        // arcs and dot
        float lineWidth = 0.0f;        // of both arcs
        float toAngle = 0.0f;          // current position, radians clockwise from twelve o'clock
        juce::Rectangle<float> dot;
    };

    Geometry geometry (int x, int y, int width, int height,
                       float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle) const;

private:
    const juce::Colour knobColour;
    const float ringThickness;
    const float arcInsetRatio;
    const float dotSizeRatio;
};
} // namespace tarnwell
