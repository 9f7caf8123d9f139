/*
 * Tests that paintArtwork decodes PNG bytes and stretches them over a component's whole bounds,
 * that bytes which don't decode leave the render transparent, and that styleArtworkKnobs colours
 * rotary knobs so only a white thumb shows. A four-colour PNG built in memory is painted by
 * ArtworkComponent into an 800 x 400 component, and each quarter of the picture must land on the
 * matching quarter of the rendered image.
 */
#include "TestProcessor.h"
#include "shell/EditorShell.h"
#include "support/EditorRender.h"

#include <gtest/gtest.h>

using namespace tarnwell;

namespace
{
// A 1600 x 800 picture with a different colour in each quarter.
juce::MemoryBlock makeQuarterArtwork()
{
    // Twice the component's size each way, so the paint must scale down: each 800 x 400 quarter
    // should cover a 400 x 200 quarter of the render.
    juce::Image image (juce::Image::RGB, 1600, 800, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    g.fillRect (0, 0, 800, 400);
    g.setColour (juce::Colours::lime);
    g.fillRect (800, 0, 800, 400);
    g.setColour (juce::Colours::blue);
    g.fillRect (0, 400, 800, 400);
    g.setColour (juce::Colours::yellow);
    g.fillRect (800, 400, 800, 400);

    // Encoded to PNG so paintArtwork receives encoded bytes to decode, not a ready image.
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock();
}

struct ArtworkComponent : juce::Component
{
    explicit ArtworkComponent (const juce::MemoryBlock& png) : artwork (png) { setSize (800, 400); }
    void paint (juce::Graphics& g) override { paintArtwork (g, *this, artwork.getData(), (int) artwork.getSize()); }
    // Held by reference, so the block passed in must outlive the component; both tests keep it in
    // a local declared first.
    const juce::MemoryBlock& artwork;
};
} // namespace

TEST (EditorShell, artworkIsStretchedOverTheWholeEditor)
{
    const auto png = makeQuarterArtwork();
    ArtworkComponent component (png);
    const auto image = tarnwell::test::renderToImage (component);

    ASSERT_EQ (image.getWidth(), 800);
    ASSERT_EQ (image.getHeight(), 400);
    // The sample points stay a few pixels off the seams at 400 and 200, so the checks don't depend
    // on how scaling blends pixels on a boundary.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (image.getPixelAt (398, 198).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (image.getPixelAt (402, 0).getARGB(), juce::Colours::lime.getARGB());
    EXPECT_EQ (image.getPixelAt (0, 399).getARGB(), juce::Colours::blue.getARGB());
    EXPECT_EQ (image.getPixelAt (795, 395).getARGB(), juce::Colours::yellow.getARGB());

    // The cache hands back the same decoded image on the next paint.
    const auto first = juce::ImageCache::getFromMemory (png.getData(), (int) png.getSize());
    // juce::Image equality compares the shared pixel data, so equal here means the same decoded
    // image, not just equal pixels.
    const auto second = juce::ImageCache::getFromMemory (png.getData(), (int) png.getSize());
    EXPECT_EQ (first, second);
}

TEST (EditorShell, undecodableArtworkDrawsNothing)
{
    // Nine bytes that are no PNG: the pixel keeps alpha 0, so nothing is drawn in its place.
    const juce::MemoryBlock garbage ("not a png", 9);
    ArtworkComponent component (garbage);
    const auto image = tarnwell::test::renderToImage (component);
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
}

TEST (EditorShell, artworkKnobsShowOnlyAWhiteThumb)
{
    // The colours are read back from the default LookAndFeel, which every component without its
    // own LookAndFeel uses.
    styleArtworkKnobs();
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();

    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::thumbColourId), juce::Colours::white);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colours::transparentWhite);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::rotarySliderFillColourId), juce::Colours::transparentWhite);
}
