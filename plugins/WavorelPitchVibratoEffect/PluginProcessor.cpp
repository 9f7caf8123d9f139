/*
 * Wraps the pitch vibrato effect as a plugin: it builds five parameters, keeps a reference to each
 * raw value, and copies them into the effect whenever updateParameters runs. prepareToPlay sizes
 * the effect's delay line and then pushes the current values. processBlock mirrors a mono input to
 * the second output, passes the host tempo on and runs the effect in place on the buffer.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"

using Effect = WavorelPitchVibratoEffect<float>;

// The shell base, built from the layout, is constructed before these references, so every ID here
// must be one that the layout adds.
WavorelPitchVibratoAudioProcessor::WavorelPitchVibratoAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      vibratoValue (*treeState.getRawParameterValue (vibratoID)),
      syncValue (*treeState.getRawParameterValue (syncID)),
      speedValue (*treeState.getRawParameterValue (speedID)),
      speedSyncedValue (*treeState.getRawParameterValue (speedSyncedID)),
      mixValue (*treeState.getRawParameterValue (mixID))
{
}

WavorelPitchVibratoAudioProcessor::~WavorelPitchVibratoAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout WavorelPitchVibratoAudioProcessor::createParameterLayout()
{
    // A skew of 1 maps the knob's travel evenly onto the range.
    const auto linear = [] (float minimum, float maximum, float interval) {
        return juce::NormalisableRange<float> (minimum, maximum, interval, 1.0f);
    };

    // The synced speed stores a note index from 0 to 18 and shows its name: the default 13 reads
    // "1/4", and text that names no note before "1 BAR" becomes 18.
    const auto noteValueTexts = juce::AudioParameterFloatAttributes()
                                    .withStringFromValueFunction ([] (float value, int) {
                                        return juce::String (Effect::noteName (value));
                                    })
                                    .withValueFromStringFunction ([] (const juce::String& text) {
                                        return Effect::noteIndexForName (text.toStdString());
                                    });

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { vibratoID, 2 }, vibratoName,
                                                             linear (0.2f, 50.0f, 0.01f), 10.0f),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { syncID, 1 }, syncName, true),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { speedID, 1 }, speedName,
                                                             linear (0.0f, 10.0f, 0.01f), 1.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { speedSyncedID, 1 }, speedSyncedName,
                                                             linear (0.0f, 18.0f, 1.0f), 13.0f, noteValueTexts),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { mixID, 1 }, mixName,
                                                             linear (0.0f, 100.0f, 0.01f), 100.0f));
    return layout;
}

const juce::String WavorelPitchVibratoAudioProcessor::getName() const
{
    return "Wavorel Pitch Vibrato Effect";
}

bool WavorelPitchVibratoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    return (in == mono && out == mono) || (in == mono && out == stereo) || (in == stereo && out == stereo);
}

void WavorelPitchVibratoAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Capacity is at least stereo, so a later block with more channels than this layout finds a
    // line already sized for it.
    const auto channels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    dsp.prepare (sampleRate, maximumBlockSize, getTotalNumOutputChannels(), juce::jmax (maximumChannels, channels));
    // Pushes the current values into the freshly prepared effect, as no parameter change may
    // arrive before the first block.
    updateParameters();
}

void WavorelPitchVibratoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    clearOutputsWithoutInput (buffer);

    // Mono in, stereo out: both sides carry the same vibrato.
    if (getTotalNumInputChannels() == 1 && getTotalNumOutputChannels() == 2 && buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // Stays empty when there is no play head or position, and tempoFromHost then gives 120 bpm; a
    // host tempo of 0, or of 1000 or more, gives the same.
    juce::Optional<double> bpm;

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            bpm = position->getBpm();

    dsp.hostTempo = Effect::tempoFromHost (bpm);

    if (buffer.getNumChannels() == 0)
        return;

    dsp.process (buffer);
}

void WavorelPitchVibratoAudioProcessor::updateParameters()
{
    // The effect's setters clamp each value to its own limits, which match the ranges in the
    // layout.
    dsp.setDepthMs (vibratoValue.load());
    dsp.setSync (syncValue.load());
    dsp.setSpeedHz (speedValue.load());
    dsp.setSpeedSyncedIndex (speedSyncedValue.load());
    dsp.setMixPercent (mixValue.load());
}

juce::AudioProcessorEditor* WavorelPitchVibratoAudioProcessor::createEditor()
{
    return new WavorelPitchVibratoAudioProcessorEditor (*this, treeState);
}

// The entry point the JUCE plugin wrappers call to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new WavorelPitchVibratoAudioProcessor();
}
