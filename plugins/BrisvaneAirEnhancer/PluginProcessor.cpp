/*
 * Implements the air-enhancer processor, whose three parameters live in the tree state of the
 * shell base class. References to their atomic raw values are bound once at construction and read
 * on each call. prepareToPlay hands the exciter the sample rate and the current values. Each
 * parameter change passes all three values as new targets. processBlock clears surplus outputs and
 * runs the exciter on the buffer in place.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"
#include "shell/ParameterText.h"

// The base is built first from the layout, so treeState exists before the three references bind to
// its values.
BrisvaneAirEnhancerAudioProcessor::BrisvaneAirEnhancerAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      airValue (*treeState.getRawParameterValue (airID)),
      freqValue (*treeState.getRawParameterValue (freqID)),
      gainValue (*treeState.getRawParameterValue (gainID))
{
}

BrisvaneAirEnhancerAudioProcessor::~BrisvaneAirEnhancerAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout BrisvaneAirEnhancerAudioProcessor::createParameterLayout()
{
    using tarnwell::makeFloatParameter;
    using tarnwell::makeTextRuleParameter;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Air runs 0 to 100 with default 50. Frequency runs 6000 to 15000 Hz with default 8000 and
    // custom text conversion. Gain runs -24 to 24 with default 0.
    layout.add (makeTextRuleParameter (airID, airName, 0.0f, 100.0f, 50.0f),
                makeFloatParameter (freqID, freqName, 6000.0f, 15000.0f, 8000.0f, frequencyValueToText, frequencyTextToValue),
                makeTextRuleParameter (gainID, gainName, -24.0f, 24.0f, 0.0f));
    return layout;
}

const juce::String BrisvaneAirEnhancerAudioProcessor::getName() const
{
    return "Brisvane Air Enhancer";
}

void BrisvaneAirEnhancerAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The current values, not defaults, seed the exciter, so playback starts at the settings
    // already in place.
    exciter.prepare (sampleRate, airValue.load(), freqValue.load(), gainValue.load());
}

void BrisvaneAirEnhancerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Zeroes output channels that have no matching input before the exciter reads the buffer.
    clearOutputsWithoutInput (buffer);

    exciter.process (buffer);
}

void BrisvaneAirEnhancerAudioProcessor::parameterChanged (const juce::String&, float)
{
    exciter.setTargets (airValue.load(), freqValue.load(), gainValue.load());
}

juce::AudioProcessorEditor* BrisvaneAirEnhancerAudioProcessor::createEditor()
{
    return new BrisvaneAirEnhancerAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrisvaneAirEnhancerAudioProcessor();
}
