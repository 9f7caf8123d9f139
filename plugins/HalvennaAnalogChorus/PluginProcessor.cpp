/*
 * Runs the chorus as a plugin, with seven parameters in the tree. Each block goes to the chorus
 * engine in pieces no longer than its prepared size. The engine reads mix through its raw value
 * while processing. updateParameters copies the other six into the engine's own atomics, and
 * prepareToPlay calls it right after preparing the engine.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"
#include "shell/ParameterText.h"

HalvennaAnalogChorusAudioProcessor::HalvennaAnalogChorusAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      mixValue (*treeState.getRawParameterValue (mixID))
{
}

HalvennaAnalogChorusAudioProcessor::~HalvennaAnalogChorusAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout HalvennaAnalogChorusAudioProcessor::createParameterLayout()
{
    using tarnwell::makeTextRuleParameter;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Ranges and defaults match the engine's start values. For example, at depth 100% the engine's
    // depth is 1, its oscillator volume is 0.5, and a 20 ms delay swings by 20 × 0.5 = 10 ms,
    // between about 10 and 30 ms.
    layout.add (makeTextRuleParameter (rateID, rateName, 0.1f, 5.0f, 0.6f),
                makeTextRuleParameter (depthID, depthName, 0.0f, 100.0f, 30.0f),
                makeTextRuleParameter (delayID, delayName, 10.0f, 50.0f, 20.0f),
                makeTextRuleParameter (feedbackID, feedbackName, 0.0f, 90.0f, 0.0f),
                makeTextRuleParameter (mixID, mixName, 0.0f, 100.0f, 50.0f),
                makeTextRuleParameter (inputID, inputName, -24.0f, 24.0f, 0.0f),
                makeTextRuleParameter (outputID, outputName, -24.0f, 24.0f, 0.0f));
    return layout;
}

const juce::String HalvennaAnalogChorusAudioProcessor::getName() const
{
    return "Halvenna Analog Chorus";
}

void HalvennaAnalogChorusAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Sized for every output channel. Preparing allocates, so it belongs here, off the audio
    // thread.
    dsp.prepare (sampleRate, maximumBlockSize, getTotalNumOutputChannels());
    updateParameters();
}

void HalvennaAnalogChorusAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    clearOutputsWithoutInput (buffer);

    tarnwell::processInPreparedPieces (buffer, dsp.getPreparedBlockSize(), [this] (auto& piece) {
        dsp.process (piece, mixValue);
    });
}

void HalvennaAnalogChorusAudioProcessor::updateParameters()
{
    // An ID missing from the layout would give a null pointer here, which is then dereferenced.
    const auto raw = [this] (const juce::String& id) { return treeState.getRawParameterValue (id)->load(); };

    dsp.rateHz = raw (rateID);
    dsp.depthPercent = raw (depthID);
    dsp.delayMs = raw (delayID);
    dsp.feedbackPercent = raw (feedbackID);
    dsp.inputGainDb = raw (inputID);
    dsp.outputGainDb = raw (outputID);
}

juce::AudioProcessorEditor* HalvennaAnalogChorusAudioProcessor::createEditor()
{
    return new HalvennaAnalogChorusAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HalvennaAnalogChorusAudioProcessor();
}
