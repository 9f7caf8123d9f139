#include "controls/ValueLabel.h"

#include "controls/DMSansRegular.h"

namespace tarnwell
{
ValueLabel::ValueLabel (juce::Colour backgroundColourToUse, juce::Colour textColourToUse, float fontHeight, float extraKerning)
    : backgroundColour (backgroundColourToUse),
      textColour (textColourToUse)
{
    // Made from the embedded bytes once per process, then shared by every label.
    static const juce::Typeface::Ptr regularTypeface =
        juce::Typeface::createSystemTypefaceFor (fonts::dmSansRegular, static_cast<size_t> (fonts::dmSansRegularSize));

    font = juce::Font (regularTypeface);
    font.setHeight (fontHeight);
    font.setExtraKerningFactor (extraKerning);
}

ValueLabel::~ValueLabel() = default;

void ValueLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (font);

    // While the inline editor is open it draws the text being typed.
    if (! label.isBeingEdited())
        g.drawFittedText (label.getText(), 0, 0, label.getWidth(), label.getHeight(), juce::Justification::centred, 1, 0.0f);
}

juce::Font ValueLabel::getLabelFont (juce::Label&)
{
    return font;
}
} // namespace tarnwell
