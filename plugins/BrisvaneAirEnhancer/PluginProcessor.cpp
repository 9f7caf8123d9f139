#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"
#include "shell/ParameterText.h"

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
    const auto parameter = [] (const juce::String& id, const juce::String& name, float minimum, float maximum,
                               float defaultValue, juce::String (*toText) (float, int),
                               float (*fromText) (const juce::String&)) {
        return std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 },
            name,
            juce::NormalisableRange<float> (minimum, maximum, 0.01f, 1.0f),
            defaultValue,
            juce::String(),
            juce::AudioProcessorParameter::genericParameter,
            std::function<juce::String (float, int)> (toText),
            std::function<float (const juce::String&)> (fromText));
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (parameter (airID, airName, 0.0f, 100.0f, 50.0f, tarnwell::parameterValueToText, numberTextToValue),
                parameter (freqID, freqName, 6000.0f, 15000.0f, 8000.0f, frequencyValueToText, frequencyTextToValue),
                parameter (gainID, gainName, -24.0f, 24.0f, 0.0f, tarnwell::parameterValueToText, numberTextToValue));
    return layout;
}

const juce::String BrisvaneAirEnhancerAudioProcessor::getName() const
{
    return "Brisvane Air Enhancer";
}

void BrisvaneAirEnhancerAudioProcessor::prepareToPlay (double sampleRate, int)
{
    exciter.prepare (sampleRate, airValue.load(), freqValue.load(), gainValue.load());
}

void BrisvaneAirEnhancerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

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
