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
    using tarnwell::makeTextRuleParameter;

    auto freq = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { freqID, 1 },
        freqName,
        juce::NormalisableRange<float> (6000.0f, 15000.0f, 0.01f, 1.0f),
        8000.0f,
        juce::String(),
        juce::AudioProcessorParameter::genericParameter,
        std::function<juce::String (float, int)> (frequencyValueToText),
        std::function<float (const juce::String&)> (frequencyTextToValue));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeTextRuleParameter (airID, airName, 0.0f, 100.0f, 50.0f),
                std::move (freq),
                makeTextRuleParameter (gainID, gainName, -24.0f, 24.0f, 0.0f));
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
