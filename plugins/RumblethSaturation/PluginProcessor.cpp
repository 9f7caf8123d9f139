#include "PluginProcessor.h"

#include "Distortion.h"
#include "Parameters.h"
#include "PluginEditor.h"

RumblethVocalSaturationPluginAudioProcessor::RumblethVocalSaturationPluginAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      inputValue (*treeState.getRawParameterValue (inputID)),
      mixValue (*treeState.getRawParameterValue (mixID)),
      outputValue (*treeState.getRawParameterValue (outputID))
{
}

RumblethVocalSaturationPluginAudioProcessor::~RumblethVocalSaturationPluginAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout RumblethVocalSaturationPluginAudioProcessor::createParameterLayout()
{
    // JUCE's own texts: two decimals for the 0.01 interval.
    const auto make = [] (const juce::String& id, const juce::String& name, float minimum, float maximum, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, minimum, maximum, defaultValue);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (make (inputID, inputName, 0.0f, 30.0f, 0.0f),
                make (mixID, mixName, 0.0f, 1.0f, 1.0f),
                make (outputID, outputName, -36.0f, 0.0f, 0.0f));
    return layout;
}

const juce::String RumblethVocalSaturationPluginAudioProcessor::getName() const
{
    return "Rumbleth Saturation";
}

void RumblethVocalSaturationPluginAudioProcessor::parameterChanged (const juce::String&, float)
{
    updateTargets();
}

void RumblethVocalSaturationPluginAudioProcessor::updateTargets() noexcept
{
    inputTarget.set (inputValue.load (std::memory_order_relaxed));
    mixTarget.set (mixValue.load (std::memory_order_relaxed));
    outputTarget.set (outputValue.load (std::memory_order_relaxed));
}

void RumblethVocalSaturationPluginAudioProcessor::applyTargets() noexcept
{
    inputTarget.applyTo (inputSmoother);
    mixTarget.applyTo (mixSmoother);
    outputTarget.applyTo (outputSmoother);
}

void RumblethVocalSaturationPluginAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = static_cast<float> (newSampleRate);

    // Changes that arrived since the last block land first, as if applied
    // when they were made: before the first preparation (ramp length 0) the
    // values jump to them, so a restored or preset instance starts on its
    // settings rather than gliding to them.
    applyTargets();

    if (sampleRate > 0.0f)
    {
        // A fresh instance at its defaults fades in from the dry signal: Mix
        // starts at 0 and glides to 1.
        inputSmoother.reset (static_cast<double> (sampleRate), rampSeconds);
        inputSmoother.setTargetValue (0.0f);
        mixSmoother.reset (static_cast<double> (sampleRate), rampSeconds);
        mixSmoother.setTargetValue (1.0f);
        outputSmoother.reset (static_cast<double> (sampleRate), rampSeconds);
        outputSmoother.setTargetValue (0.0f);
    }

    updateTargets();
    applyTargets();
}

void RumblethVocalSaturationPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    clearOutputsWithoutInput (buffer);

    applyTargets();

    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0)
        return;

    // audio thread: no allocation, no lock.
    // Channel after channel with shared smoothers: a ramp under way carries
    // on into the next channel where the previous one left it. Once no ramp
    // is under way none starts before the next block.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        int n = 0;

        for (; n < numSamples && isRamping(); ++n)
            samples[n] = processRampingSample (samples[n]);

        if (n < numSamples)
            processSettled (samples + n, numSamples - n);
    }
}

bool RumblethVocalSaturationPluginAudioProcessor::isRamping() const noexcept
{
    return inputSmoother.isSmoothing() || mixSmoother.isSmoothing() || outputSmoother.isSmoothing();
}

float RumblethVocalSaturationPluginAudioProcessor::processRampingSample (float x) noexcept
{
    const auto preDriveDb = inputSmoother.getNextValue() * preDriveTimes / preDriveOver;
    const auto shaped = rumbleth::asymmetricSaturate (x * preDriveGain (preDriveDb));
    const auto postGain = postDriveGain (inputSmoother.getNextValue());
    const auto dry = static_cast<double> (x) * (1.0 - static_cast<double> (mixSmoother.getNextValue()));
    const auto wetShare = mixSmoother.getNextValue();
    const auto outGain = static_cast<double> (outputGain (outputSmoother.getNextValue()));
    const auto wet = rumbleth::rationalTanh (static_cast<double> (shaped * postGain) * secondShaperInputGain);
    return static_cast<float> (((dry + static_cast<double> (wet * wetShare)) * makeUpGain) * outGain);
}

void RumblethVocalSaturationPluginAudioProcessor::processSettled (float* samples, int numSamples) noexcept
{
    const auto drive = inputSmoother.getTargetValue();
    const auto preGain = preDriveGain (drive * preDriveTimes / preDriveOver);
    const auto postGain = postDriveGain (drive);
    const auto wetShare = mixSmoother.getTargetValue();
    const auto dryShare = 1.0 - static_cast<double> (wetShare);
    const auto outGain = static_cast<double> (outputGain (outputSmoother.getTargetValue()));

    // The first shaper's library calls go one sample at a time; the rest of
    // the path runs over the whole piece in a loop the compiler vectorises.
    float shaped[settledPieceSize];

    for (int start = 0; start < numSamples; start += settledPieceSize)
    {
        const auto length = std::min (settledPieceSize, numSamples - start);
        auto* x = samples + start;

        for (int n = 0; n < length; ++n)
            shaped[n] = rumbleth::asymmetricSaturate (x[n] * preGain);

        for (int n = 0; n < length; ++n)
        {
            const auto dry = static_cast<double> (x[n]) * dryShare;
            const auto wet = rumbleth::rationalTanh (static_cast<double> (shaped[n] * postGain) * secondShaperInputGain);
            x[n] = static_cast<float> (((dry + static_cast<double> (wet * wetShare)) * makeUpGain) * outGain);
        }
    }
}

juce::AudioProcessorEditor* RumblethVocalSaturationPluginAudioProcessor::createEditor()
{
    return new RumblethVocalSaturationPluginAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new RumblethVocalSaturationPluginAudioProcessor();
}
