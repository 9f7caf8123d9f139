#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tarnwell::host
{
enum class BundleFormat
{
    vst3,
    lv2
};

juce::String formatName (BundleFormat format);

// A plug-in instance together with the format object that made it. The format
// owns the loaded module (VST3) or the lilv world (LV2) the instance runs in,
// so it is declared first and therefore destroyed last.
struct LoadedPlugin
{
    BundleFormat format = BundleFormat::vst3;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Loads the one plug-in in a .vst3 or .lv2 bundle, chosen by the bundle's
// extension, or for LV2 the plug-in chosenUri names when it is not empty.
// Must run on the message thread. On failure the result holds no instance and
// errorMessage says why.
LoadedPlugin loadPluginBundle (const juce::File& bundle,
                               double sampleRate,
                               int blockSize,
                               juce::String& errorMessage,
                               const juce::String& chosenUri = {});

// The hosted parameter that stands for the plug-in's own parameter ID, or
// nullptr. Each format publishes the ID in its own way:
//   VST3: the JUCE wrapper's parameter number, the ID's String::hashCode()
//         with the top bit cleared, as decimal text;
//   LV2:  "des:<plug-in URI>:<ID>" for a patch parameter, "sym:<ID>" for a
//         control port.
// The hosted ID itself is accepted too.
juce::HostedAudioProcessorParameter* findParameter (const LoadedPlugin& plugin, const juce::String& pluginParameterId);

// The hosted ID of a parameter, empty for one that has none.
juce::String hostedParameterId (const juce::AudioProcessorParameter& parameter);
} // namespace tarnwell::host
