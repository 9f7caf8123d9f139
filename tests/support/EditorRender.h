#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwell::test
{
// Paints the component and its children into an image, at the given scale
// (2 shows the artwork at its own resolution), and writes it as
// <TARNWELL_RENDER_DIR>/<name>.png. Returns the file written.
juce::File renderToPng (juce::Component& component, const juce::String& name, float scale = 1.0f);

juce::Image renderToImage (juce::Component& component, float scale = 1.0f);
} // namespace tarnwell::test
