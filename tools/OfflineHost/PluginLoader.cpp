#include "PluginLoader.h"

namespace tarnwell::host
{
namespace
{
// LV2 hosting finds plug-ins by URI in the lilv world, never by path: the
// world starts with the default locations (~/.lv2, /usr/lib/lv2,
// /usr/local/lib/lv2) only. Searching the bundle's parent directory adds
// every bundle in it; of those, the plug-ins whose URI the bundle's
// manifest.ttl names are the bundle's own.
//
// lilv keeps the first copy of a plug-in URI that it loads and ignores a later
// one of the same version, so a copy installed at a default location would be
// hosted in place of this bundle. That is refused rather than hosted quietly.
//
// A bundle that itself lives in a default location is the copy lilv hosts, so
// it is taken as it is. Such a bundle may hold many plug-ins (a suite's
// bundle): chosenUri then names the one to host.
bool isInDefaultLv2Location (const juce::File& bundle)
{
    const auto parent = bundle.getParentDirectory();

    for (const auto& location : { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2"),
                                  juce::File ("/usr/lib/lv2"),
                                  juce::File ("/usr/local/lib/lv2") })
        if (parent == location || parent.getLinkedTarget() == location.getLinkedTarget())
            return true;

    return false;
}

juce::StringArray findLv2PluginUris (juce::AudioPluginFormat& format,
                                     const juce::File& bundle,
                                     const juce::String& chosenUri,
                                     juce::String& errorMessage)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl");

    if (! manifest.existsAsFile())
    {
        errorMessage = "no manifest.ttl in " + bundle.getFullPathName();
        return {};
    }

    const auto manifestText = manifest.loadFileAsString();

    // An empty search path loads nothing and lists what the world already has.
    const auto knownBefore = format.searchPathsForPlugins (juce::FileSearchPath(), false);
    const auto knownAfter = format.searchPathsForPlugins (
        juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false);

    const auto installed = isInDefaultLv2Location (bundle);

    if (chosenUri.isNotEmpty())
    {
        if (! knownAfter.contains (chosenUri))
        {
            errorMessage = "lilv knows no plug-in <" + chosenUri + ">";
            return {};
        }

        if (knownBefore.contains (chosenUri) && ! installed)
        {
            errorMessage = "<" + chosenUri + "> is also installed in a default LV2 location, whose copy "
                           "would be hosted instead of " + bundle.getFullPathName();
            return {};
        }

        return { chosenUri };
    }

    juce::StringArray uris;

    for (const auto& uri : knownAfter)
    {
        if (! manifestText.contains ("<" + uri + ">"))
            continue;

        if (knownBefore.contains (uri) && ! installed)
        {
            errorMessage = "<" + uri + "> is also installed in a default LV2 location (~/.lv2, "
                           "/usr/lib/lv2 or /usr/local/lib/lv2), whose copy would be hosted instead of "
                           + bundle.getFullPathName() + "; with HOME set elsewhere ~/.lv2 is left out";
            return {};
        }

        uris.add (uri);
    }

    if (uris.isEmpty())
        errorMessage = "no plug-in of " + bundle.getFullPathName() + " was found by lilv";

    return uris;
}
} // namespace

juce::String formatName (BundleFormat format)
{
    return format == BundleFormat::vst3 ? "VST3" : "LV2";
}

LoadedPlugin loadPluginBundle (const juce::File& bundle,
                               double sampleRate,
                               int blockSize,
                               juce::String& errorMessage,
                               const juce::String& chosenUri)
{
    LoadedPlugin result;

    if (! bundle.isDirectory())
    {
        errorMessage = "no bundle at " + bundle.getFullPathName();
        return result;
    }

    juce::StringArray identifiers;

    if (bundle.hasFileExtension ("vst3"))
    {
        if (chosenUri.isNotEmpty())
        {
            errorMessage = "a plug-in URI chooses among an LV2 bundle's plug-ins only";
            return result;
        }

        result.format = BundleFormat::vst3;
        result.pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        identifiers.add (bundle.getFullPathName());
    }
    else if (bundle.hasFileExtension ("lv2"))
    {
        result.format = BundleFormat::lv2;
        result.pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        identifiers = findLv2PluginUris (*result.pluginFormat, bundle, chosenUri, errorMessage);

        if (identifiers.isEmpty())
            return result;
    }
    else
    {
        errorMessage = "not a .vst3 or .lv2 bundle: " + bundle.getFullPathName();
        return result;
    }

    juce::OwnedArray<juce::PluginDescription> types;

    for (const auto& identifier : identifiers)
        result.pluginFormat->findAllTypesForFile (types, identifier);

    if (types.size() != 1)
    {
        errorMessage = "expected one plug-in in " + bundle.getFullPathName() + ", found "
                       + juce::String (types.size());
        return result;
    }

    result.description = *types.getFirst();
    result.instance = result.pluginFormat->createInstanceFromDescription (result.description,
                                                                         sampleRate,
                                                                         blockSize,
                                                                         errorMessage);
    return result;
}

juce::String hostedParameterId (const juce::AudioProcessorParameter& parameter)
{
    if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();

    return {};
}

juce::HostedAudioProcessorParameter* findParameter (const LoadedPlugin& plugin, const juce::String& pluginParameterId)
{
    if (plugin.instance == nullptr || pluginParameterId.isEmpty())
        return nullptr;

    juce::StringArray candidates { pluginParameterId };

    if (plugin.format == BundleFormat::vst3)
    {
        const auto number = static_cast<juce::uint32> (pluginParameterId.hashCode()) & 0x7fffffffu;
        candidates.add (juce::String (number));
    }
    else
    {
        candidates.add ("des:" + plugin.description.fileOrIdentifier + ":" + pluginParameterId);
        candidates.add ("sym:" + pluginParameterId);
    }

    for (auto* parameter : plugin.instance->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (candidates.contains (hosted->getParameterID()))
                return hosted;

    return nullptr;
}
} // namespace tarnwell::host
