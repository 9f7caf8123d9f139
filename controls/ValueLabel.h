#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwell
{
// Look-and-feel of an editable value label: a translucent box over the whole
// label with its text centred on one line in DM Sans. The label's own font,
// colours, justification and border are ignored; the inline text editor gets
// the same font. One instance serves all the labels of an editor.
class ValueLabel : public juce::LookAndFeel_V4
{
public:
    ValueLabel (juce::Colour backgroundColour, juce::Colour textColour, float fontHeight, float extraKerning);
    ~ValueLabel() override;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

private:
    const juce::Colour backgroundColour;
    const juce::Colour textColour;
    juce::Font font;
};
} // namespace tarnwell
