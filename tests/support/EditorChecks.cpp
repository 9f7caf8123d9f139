/*
 * Assertion helpers for editor tests. They drive JUCE components from the test thread by pumping
 * the message queue directly and find a slider's value box among its children. They also check
 * knob layout and default colours, a background PNG, and a render of the editor over it. click
 * relies on runPendingMessages to let posted messages and the release timer run.
 */
#include "support/EditorChecks.h"

#include "support/EditorRender.h"

namespace juce
{
// JUCE's own message pump step (Linux), for running posted messages here.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace tarnwell::test
{
void runPendingMessages()
{
    // Dispatches until the call returns false, meaning nothing was pending.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// A triggered click shows the button pressed until it has been painted so,
// then a timer releases it.
void click (juce::Button& button)
{
    button.triggerClick();
    runPendingMessages();
    button.createComponentSnapshot (button.getLocalBounds());
    // Waits at most two seconds for the release, polling every 5 ms and running messages; the
    // assertion then fails if the button is still down.
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (button.isDown() && juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (5);
        runPendingMessages();
    }

    ASSERT_FALSE (button.isDown());
}

juce::Label* valueBoxOf (juce::Slider& slider)
{
    // Returns the first Label child, the slider's text box, or nullptr when there is none.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

juce::String textOf (juce::Slider& slider)
{
    auto* box = valueBoxOf (slider);
    return box != nullptr ? box->getText() : juce::String ("<no value box>");
}

void type (juce::Slider& slider, const juce::String& text)
{
    auto* box = valueBoxOf (slider);
    ASSERT_NE (box, nullptr);
    // Notifies listeners synchronously, so any reaction to the new text has happened by the time
    // this returns.
    box->setText (text, juce::sendNotificationSync);
}

void expectFixedSize (const juce::AudioProcessorEditor* editor, int width, int height)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), width);
    EXPECT_EQ (editor->getHeight(), height);
    EXPECT_FALSE (editor->isResizable());
}

void expectKnob (juce::Slider& slider,
                 juce::Rectangle<int> bounds,
                 const juce::String& text,
                 juce::Slider::TextEntryBoxPosition textBox,
                 Visibility visibility)
{
    SCOPED_TRACE (text);
    EXPECT_EQ (slider.getBounds(), bounds);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), textBox);
    EXPECT_TRUE (slider.isTextBoxEditable());

    // Only the shown case is checked; a hidden knob's visibility is not asserted either way.
    if (visibility == Visibility::shown)
    {
        EXPECT_TRUE (slider.isVisible());
    }

    EXPECT_EQ (slider.getTextBoxWidth(), 80);
    EXPECT_EQ (slider.getTextBoxHeight(), 20);
    ASSERT_NE (valueBoxOf (slider), nullptr);
    EXPECT_EQ (valueBoxOf (slider)->getText(), text);
}

void expectOnlyTheThumbDrawn()
{
    // The default look-and-feel must draw only the thumb: white, with the rotary fill and outline
    // fully transparent.
    const auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::thumbColourId), juce::Colours::white);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::transparentWhite);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colours::transparentWhite);
}

juce::Image expectBakedBackground (const char* png, int pngSize, int width, int height)
{
    const auto artwork = juce::ImageCache::getFromMemory (png, pngSize);

    // On a load failure the invalid image is returned right after the failure is recorded, so the
    // size and header checks never run against it.
    if (! artwork.isValid())
    {
        ADD_FAILURE() << "the background does not load";
        return artwork;
    }

    EXPECT_EQ (artwork.getWidth(), width);
    EXPECT_EQ (artwork.getHeight(), height);
    EXPECT_FALSE (artwork.hasAlphaChannel());

    // Colour type 2: RGB, 8 bits, no alpha.
    const auto* bytes = reinterpret_cast<const unsigned char*> (png);
    // In a PNG, bytes 24 and 25 are the IHDR bit depth and colour type. They follow the 8-byte
    // signature and the chunk's length, type, width and height fields.
    EXPECT_EQ (bytes[24], 8);
    EXPECT_EQ (bytes[25], 2);
    return artwork;
}

juce::Image renderOverArtwork (juce::Component& editor, const juce::String& name, const juce::Image& artwork)
{
    EXPECT_TRUE (renderToPng (editor, name, 2.0f).existsAsFile());

    const auto rendered = renderToImage (editor);
    // The render must show the artwork: its pixel at (5, 5) must equal the artwork's at (10, 10).
    EXPECT_EQ (rendered.getPixelAt (5, 5), artwork.getPixelAt (10, 10));
    return rendered;
}
} // namespace tarnwell::test
