/*
 * A fake play head and a runner that prepare a processor as a host would and feed it a buffer in
 * blocks, advancing the play head's sample position after each; two helpers find and set
 * parameters by ID.
 */
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwell::test
{
juce::Optional<juce::AudioPlayHead::PositionInfo> FakePlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);

    if (givesTimeInSamples)
        info.setTimeInSamples (timeInSamples);

    if (givesQuarterNotes)
    {
        // Seconds times beats per second: 24000 samples at 48 kHz and 120 bpm is 0.5 s × 2 = 1
        // quarter note; negative times give negative positions.
        auto quarterNotes = static_cast<double> (timeInSamples) / sampleRate * bpm.orFallback (120.0) / 60.0;

        if (ticksPerQuarterNote > 0)
            quarterNotes = std::round (quarterNotes * ticksPerQuarterNote) / ticksPerQuarterNote;

        info.setPpqPosition (quarterNotes);
    }

    return info;
}

ProcessorRunner::ProcessorRunner (juce::AudioProcessor& p, double rate, int block, int channels)
    : processor (p), sampleRate (rate), blockSize (block), numChannels (channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    // The play head's rate is set before any block, so quarter-note positions use the prepared
    // rate.
    playHead.sampleRate = rate;
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
}

void ProcessorRunner::process (juce::AudioBuffer<float>& buffer, const std::function<void (int)>& beforeBlock)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // The last block is shorter: 250 samples in blocks of 100 run as 100, 100 and 50.
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);

        if (beforeBlock)
            beforeBlock (start);

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
        // Advancing after the block means beforeBlock sees, and may overwrite, the position of the
        // block about to run.
        playHead.timeInSamples += length;
    }
}

juce::AudioBuffer<float> ProcessorRunner::processConstant (float value, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

    process (buffer);
    return buffer;
}

juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->paramID == id)
            return ranged;

    return nullptr;
}

void setParameter (juce::AudioProcessor& processor, const juce::String& id, float realValue)
{
    if (auto* ranged = findParameter (processor, id))
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (realValue));
    else
        ADD_FAILURE() << "no parameter with ID " << id;
}
} // namespace tarnwell::test
