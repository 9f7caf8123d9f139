/*
 * The plugin's processor builds the parameter layout, mirrors the smooth and note parameters into
 * the engine whenever a parameter changes, and hands each audio block to the engine. It also
 * counts state restores under way, so that the editor can tell a key or scale set by a restored
 * project from one set by a user.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"
#include "shell/ParameterText.h"

CantrevoAutoPitchAudioProcessor::CantrevoAutoPitchAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      keyNames (makeKeyNames()),
      scaleNames (makeScaleNames()),
      smoothValue (*treeState.getRawParameterValue (smoothID))
{
    for (int k = 0; k < CantrevoAutoPitch<float>::numPitchClasses; ++k)
        noteValues[(size_t) k] = treeState.getRawParameterValue (noteParameterID (k));
}

CantrevoAutoPitchAudioProcessor::~CantrevoAutoPitchAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout CantrevoAutoPitchAudioProcessor::createParameterLayout()
{
    using tarnwell::makeFloatParameter;

    const auto note = [] (const juce::String& id, const juce::String& name) {
        // Every note starts on, so until a key and scale preset is applied, all twelve pitch
        // classes are enabled.
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, true);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The key's range 0 to 11 covers the twelve pitch classes; the scale's range 0 to 17 covers
    // the eighteen rows of scale_notes::scaleIntervals.
    layout.add (makeFloatParameter (keyID, keyName, 0.0f, 11.0f, 0.0f, keyValueToText, keyTextToValue, 1.0f),
                makeFloatParameter (scaleID, scaleName, 0.0f, 17.0f, 0.0f, scaleValueToText, scaleTextToValue, 1.0f),
                tarnwell::makeTextRuleParameter (smoothID, smoothName, 0.0f, 100.0f, 20.0f),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { LRID, 1 }, LRName, false),
                note (noteCID, noteCName),
                note (noteCSID, noteCSName),
                note (noteDID, noteDName),
                note (noteDSID, noteDSName),
                note (noteEID, noteEName),
                note (noteFID, noteFName),
                note (noteFSID, noteFSName),
                note (noteGID, noteGName),
                note (noteGSID, noteGSName),
                note (noteAID, noteAName),
                note (noteASID, noteASName),
                note (noteBID, noteBName));
    return layout;
}

const juce::String CantrevoAutoPitchAudioProcessor::getName() const
{
    return "Cantrevo Auto Pitch";
}

void CantrevoAutoPitchAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The ramp reset that updateParameters requests is applied by prepare,
    // at the new rate.
    updateParameters();
    dsp.prepare (sampleRate);
}

void CantrevoAutoPitchAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // Output channels that have no input are cleared here, so the engine never processes leftover
    // data in them.
    clearOutputsWithoutInput (buffer);
    dsp.process (buffer);
}

void CantrevoAutoPitchAudioProcessor::updateParameters()
{
    // Every change ends a glide in progress, whichever parameter moved.
    dsp.requestRampReset (smoothValue.load());

    // The note parameters are booleans stored as 0 or 1, so the test against 0.5 gives the flag.
    for (int k = 0; k < CantrevoAutoPitch<float>::numPitchClasses; ++k)
        dsp.setNoteFlag (k, noteValues[(size_t) k]->load() > 0.5f);
}

void CantrevoAutoPitchAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A count rather than a flag keeps isRestoringState true until the last of several overlapping
    // restores ends. The editor's watches read it while the base class sets each parameter.
    restoresUnderWay.fetch_add (1);
    tarnwell::ProcessorShell::setStateInformation (data, sizeInBytes);
    restoresUnderWay.fetch_sub (1);
}

juce::AudioProcessorEditor* CantrevoAutoPitchAudioProcessor::createEditor()
{
    return new CantrevoAutoPitchAudioProcessorEditor (*this, treeState);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CantrevoAutoPitchAudioProcessor();
}
