/*
 * Runs the formant filter's processor: it builds the parameter layout, caches the mix value,
 * copies the other parameters into the DSP's atomics, and passes audio to the DSP in pieces of at
 * most the prepared block size.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"
#include "shell/ParameterText.h"

// The base is constructed first, so the tree exists when mixValue is bound; mixID must be in the
// layout, since getRawParameterValue gives null for an unknown ID.
OrmelindFormantFilterAudioProcessor::OrmelindFormantFilterAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      mixValue (*treeState.getRawParameterValue (mixID))
{
}

OrmelindFormantFilterAudioProcessor::~OrmelindFormantFilterAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout OrmelindFormantFilterAudioProcessor::createParameterLayout()
{
    using tarnwell::makeTextRuleParameter;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeTextRuleParameter (widthID, widthName, 4.0f, 10.0f, 5.0f),
                makeTextRuleParameter (mixID, mixName, 0.0f, 100.0f, 100.0f),
                makeTextRuleParameter (inputID, inputName, -24.0f, 24.0f, 0.0f),
                makeTextRuleParameter (aVowelID, aVowelName, 0.0f, 100.0f, 0.0f),
                makeTextRuleParameter (eeVowelID, eeVowelName, 0.0f, 100.0f, 0.0f),
                makeTextRuleParameter (uVowelID, uVowelName, 0.0f, 100.0f, 0.0f),
                makeTextRuleParameter (outputID, outputName, -24.0f, 24.0f, 0.0f));
    return layout;
}

const juce::String OrmelindFormantFilterAudioProcessor::getName() const
{
    return "Ormelind Formant Filter";
}

void OrmelindFormantFilterAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Sizes the DSP's buffers for every output channel and designs its filters, so it must run
    // before any block.
    dsp.prepare (sampleRate, maximumBlockSize, getTotalNumOutputChannels());
    // Loads the current values; the first block redesigns the filters if these differ from what
    // prepare used.
    updateParameters();
}

void OrmelindFormantFilterAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Denormals are flushed while the band-pass feedback decays toward zero, avoiding slow
    // arithmetic.
    juce::ScopedNoDenormals noDenormals;

    clearOutputsWithoutInput (buffer);

    tarnwell::processInPreparedPieces (buffer, dsp.getPreparedBlockSize(), [this] (auto& piece) {
        dsp.process (piece, mixValue);
    });
}

void OrmelindFormantFilterAudioProcessor::updateParameters()
{
    // Each value goes from the tree's atomic into the DSP's; the audio thread takes them up at its
    // next block.
    const auto raw = [this] (const juce::String& id) { return treeState.getRawParameterValue (id)->load(); };

    dsp.widthQ = raw (widthID);
    dsp.inputGainDb = raw (inputID);
    dsp.aVowelPercent = raw (aVowelID);
    dsp.eeVowelPercent = raw (eeVowelID);
    dsp.uVowelPercent = raw (uVowelID);
    dsp.outputGainDb = raw (outputID);
}

juce::AudioProcessorEditor* OrmelindFormantFilterAudioProcessor::createEditor()
{
    return new OrmelindFormantFilterAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrmelindFormantFilterAudioProcessor();
}
