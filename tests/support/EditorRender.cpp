/*
 * Paints a component with its children into an image at a chosen scale and saves it as a PNG, in a
 * folder named by the environment or under the working directory.
 */
#include "support/EditorRender.h"

namespace tarnwell::test
{
juce::Image renderToImage (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::File renderToPng (juce::Component& component, const juce::String& name, float scale)
{
    const auto dirName = juce::SystemStats::getEnvironmentVariable ("TARNWELL_RENDER_DIR", {});
    const auto dir = dirName.isNotEmpty() ? juce::File (dirName)
                                          : juce::File::getCurrentWorkingDirectory().getChildFile ("editor-renders");
    dir.createDirectory();

    const auto file = dir.getChildFile (name + ".png");
    // Deleting first means a stream that fails to open leaves no earlier render behind; the path
    // is returned either way.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (stream.openedOk())
        png.writeImageToStream (renderToImage (component, scale), stream);

    return file;
}
} // namespace tarnwell::test
