/*
 * Runs the bitcrusher: its parameter tree holds bit depth, volume and mix, and processBlock runs
 * the distortion on every block. Each parameter change sends all three current values to the
 * distortion as new targets. prepareToPlay seeds the distortion with the sample rate and the
 * values as they stand; after that, parameterChanged sets its targets.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"

// The base builds the tree from the layout first, so the three raw values can be looked up here.
// Each ID must be one the layout added, because an unknown ID yields a null pointer, which is
// dereferenced at once.
GrainwickVocalBitCrusherPluginAudioProcessor::GrainwickVocalBitCrusherPluginAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      bitDepthValue (*treeState.getRawParameterValue (bitDepthCrushID)),
      volumeValue (*treeState.getRawParameterValue (volumeID)),
      mixValue (*treeState.getRawParameterValue (mixID))
{
}

GrainwickVocalBitCrusherPluginAudioProcessor::~GrainwickVocalBitCrusherPluginAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout GrainwickVocalBitCrusherPluginAudioProcessor::createParameterLayout()
{
    // Linear ranges with interval 0.01 and JUCE's own two-decimal texts.
    const auto parameter = [] (const juce::String& id, const juce::String& name, float maximum, float defaultValue)
    {
        // Every parameter starts its range at 0 and carries version hint 1. For example, volume
        // spans 0 to 24 and mix spans 0 to 100 with a default of 100.
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, 0.0f, maximum, defaultValue);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (parameter (bitDepthCrushID, bitDepthCrushName, 100.0f, 0.0f),
                parameter (volumeID, volumeName, 24.0f, 0.0f),
                parameter (mixID, mixName, 100.0f, 100.0f));
    return layout;
}

const juce::String GrainwickVocalBitCrusherPluginAudioProcessor::getName() const
{
    return "Grainwick Bitcrusher";
}

void GrainwickVocalBitCrusherPluginAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // Passes the current values as start values; the block size is not used.
    distortion.prepare (sampleRate, bitDepthValue.load (std::memory_order_relaxed),
                        volumeValue.load (std::memory_order_relaxed), mixValue.load (std::memory_order_relaxed));
}

void GrainwickVocalBitCrusherPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Zeroes output channels that have no matching input, so they carry no stale data.
    clearOutputsWithoutInput (buffer);

    distortion.process (buffer);
}

void GrainwickVocalBitCrusherPluginAudioProcessor::parameterChanged (const juce::String&, float)
{
    updateTargets();
}

void GrainwickVocalBitCrusherPluginAudioProcessor::updateTargets() noexcept
{
    distortion.setTargets (bitDepthValue.load (std::memory_order_relaxed),
                           volumeValue.load (std::memory_order_relaxed),
                           mixValue.load (std::memory_order_relaxed));
}

juce::AudioProcessorEditor* GrainwickVocalBitCrusherPluginAudioProcessor::createEditor()
{
    return new GrainwickVocalBitCrusherPluginAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GrainwickVocalBitCrusherPluginAudioProcessor();
}
