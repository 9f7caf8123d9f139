/*
 * Gates a wet copy of the audio in time with the host. Each division, whose length comes from the
 * chosen note value and the host tempo, has an open first half and a closed second half, with a
 * linear fade at each edge. processBlock reads the transport and passes pieces no longer than the
 * prepared size to processPiece. processPiece calls frame.begin with the input gain to get the wet
 * copy, gates that copy while playing, and then calls frame.finish with the mix and output level.
 * The division length is recomputed only when a division starts, so a tempo change takes effect at
 * the next boundary. Parameter values reach the audio thread through relaxed atomics that
 * updateParameters fills.
 */
#include "PluginProcessor.h"

#include "Parameters.h"
#include "PluginEditor.h"
#include "shell/HostTransport.h"
#include "shell/ParameterText.h"

#include <algorithm>

namespace
{
// Value-to-text function for the gain parameters: the shell's number text followed by the unit.
juce::String decibelText (float value, int maximumStringLength)
{
    return tarnwell::parameterValueToText (value, maximumStringLength) + " dB";
}

juce::String percentText (float value, int maximumStringLength)
{
    return tarnwell::parameterValueToText (value, maximumStringLength) + " %";
}

// Both the input and output gains span -24 to +24 dB.
constexpr float trimRangeDb = 24.0f;
} // namespace

// The raw-value references are taken once here. The division table is copied into divisionBeats,
// which divisionLength indexes.
TambrillAudioProcessor::TambrillAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      timeValue (*treeState.getRawParameterValue (timeID)),
      inputValue (*treeState.getRawParameterValue (inputID)),
      mixValue (*treeState.getRawParameterValue (mixID)),
      outputValue (*treeState.getRawParameterValue (outputID))
{
    std::copy (tambrill::divisionQuarterNotes.begin(), tambrill::divisionQuarterNotes.end(), divisionBeats);
}

TambrillAudioProcessor::~TambrillAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout TambrillAudioProcessor::createParameterLayout()
{
    using tarnwell::makeFloatParameter;
    using tarnwell::parameterTextToValue;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Time is a choice among the division names, and its ID has version 1. Mix runs from 0 to 100
    // % and starts at 100; both gains start at 0 dB.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { timeID, 1 }, timeName,
                                                              tambrill::divisionNames(), tambrill::defaultDivisionIndex),
                makeFloatParameter (inputID, inputName, -trimRangeDb, trimRangeDb, 0.0f, decibelText, parameterTextToValue),
                makeFloatParameter (mixID, mixName, 0.0f, 100.0f, 100.0f, percentText, parameterTextToValue),
                makeFloatParameter (outputID, outputName, -trimRangeDb, trimRangeDb, 0.0f, decibelText, parameterTextToValue));
    return layout;
}

const juce::String TambrillAudioProcessor::getName() const
{
    return "Tambrill";
}

void TambrillAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = static_cast<float> (newSampleRate);
    // This uses the division index stored before updateParameters runs. divisionStartPending makes
    // the first played sample compute the length again anyway.
    samplesPerSlice = divisionLength();
    sliceCounter = 0;
    divisionStartPending = true;

    // Every fade restarts at the new rate. At 44100 Hz with the fader's 0.01 s, a fade lasts 441
    // samples.
    for (auto* fader : { &fadeInEven, &fadeInOdd, &fadeOutEven, &fadeOutOdd })
    {
        fader->reset();
        fader->sampleRate = sampleRate;
    }

    // Channels beyond these only step the fades; their gated copy is never heard.
    const auto channels = juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels());
    frame.prepare (channels, maximumBlockSize);

    updateParameters();
}

void TambrillAudioProcessor::updateParameters()
{
    // The choice's raw value is its index as a float; truncation turns 3.0 into 3. The other three
    // values are copied unchanged.
    divisionIndex.store (tambrill::truncateToInt (timeValue.load (std::memory_order_relaxed)), std::memory_order_relaxed);
    inputGainDb.store (inputValue.load (std::memory_order_relaxed), std::memory_order_relaxed);
    mixPercent.store (mixValue.load (std::memory_order_relaxed), std::memory_order_relaxed);
    outputGainDb.store (outputValue.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

int TambrillAudioProcessor::divisionLength() const noexcept
{
    // Clamped so that any stored index stays within divisionBeats.
    const auto index = juce::jlimit (0, tambrill::numDivisions - 1, divisionIndex.load (std::memory_order_relaxed));
    return tambrill::samplesPerDivision (currentBpm, divisionBeats[index], sampleRate);
}

void TambrillAudioProcessor::resetFades() noexcept
{
    fadeInEven.reset();
    fadeInOdd.reset();
    fadeOutEven.reset();
    fadeOutOdd.reset();
}

// Starts a division at the current tempo: the counter goes back to 0, the length is computed
// again, and all four fades return to their first step.
void TambrillAudioProcessor::startDivision() noexcept
{
    sliceCounter = 0;
    samplesPerSlice = divisionLength();
    resetFades();
}

void TambrillAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    clearOutputsWithoutInput (buffer);

    const auto transport = tarnwell::readHostTransport (getPlayHead(), getSampleRate());
    // The tempo is read once per block and passed to every piece.
    const auto hostBpm = static_cast<float> (transport.bpm);

    tarnwell::processAroundTimelineZero (buffer, transport, [&] (auto& part, bool playing) {
        // Every sample is worked on its own, so a longer block cut into
        // prepared pieces sounds the same as in one go.
        if (part.getNumSamples() <= frame.getPreparedBlockSize())
            processPiece (part, hostBpm, playing);
        else
            tarnwell::processInPreparedPieces (part, frame.getPreparedBlockSize(), [&] (auto& piece) {
                processPiece (piece, hostBpm, playing);
            });
    });
}

// audio thread: no allocation, no lock. The block is no longer than prepared.
void TambrillAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, float hostBpm, bool playing) noexcept
{
    // copied is used as the number of channels that have a wet copy. Only those channels are
    // gated, and frame.finish is skipped when it is 0.
    const auto copied = frame.begin (buffer, inputGainDb);
    const auto numSamples = buffer.getNumSamples();

    if (! playing)
    {
        // Stopped: the gate stands open and the next start begins a division.
        startDivision();
        // Set after startDivision so that, on the first played sample, gate reads the host tempo
        // before the length is computed again.
        divisionStartPending = true;
    }
    else if (numSamples > 0)
    {
        gate (frame.wet(), copied, buffer.getNumChannels(), numSamples, hostBpm);
    }

    if (copied > 0)
        frame.finish (buffer, mixPercent, outputGainDb, outputTrim);
}

void TambrillAudioProcessor::gate (juce::AudioBuffer<float>& wetCopy, int copied, int numChannels, int numSamples,
                                   float hostBpm) noexcept
{
    auto* const* wet = wetCopy.getArrayOfWritePointers();
    // Tempo in hundredths of a BPM, truncated: 120.004 and 120.0 both give 12000, so currentBpm
    // stays; 120.5 gives 12050 and is taken up.
    const auto hostTempoKey = tambrill::truncateToInt (hostBpm * 100.0f);

    // Tempo steps below 0.01 BPM are ignored.
    const auto followHostTempo = [&] {
        if (tambrill::truncateToInt (currentBpm * 100.0f) != hostTempoKey)
            currentBpm = hostBpm;
    };

    // The division that starts with playback has the host's tempo of now, not
    // that of the last playback or of none.
    if (divisionStartPending)
    {
        followHostTempo();
        startDivision();
        divisionStartPending = false;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // A division ends after samplesPerSlice samples. currentBpm only affects the length here,
        // so a tempo change from the line below shows up in the next division.
        if (sliceCounter >= samplesPerSlice)
            startDivision();

        // Within playback the length follows at the next boundary.
        followHostTempo();

        // With 11025 samples per division, half is 5512: samples 0 to 5511 fade in and stay open,
        // and samples 5512 to 11024 fade out and stay closed.
        const auto half = tambrill::truncateToInt (static_cast<float> (samplesPerSlice) / 2.0f);
        const auto open = sliceCounter < half;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto even = (channel % 2) == 0;
            // Even channels use the Even faders and odd channels the Odd ones, taken from the
            // fade-in pair or the fade-out pair depending on the half in progress.
            auto& fader = open ? (even ? fadeInEven : fadeInOdd) : (even ? fadeOutEven : fadeOutOdd);

            if (channel < copied)
            {
                auto& sample = wet[channel][i];
                // The fade-in goes from silence to the sample and the fade-out from the sample to
                // silence. After the fade's length, the first passes the sample unchanged and the
                // second gives 0.
                sample = open ? fader.process (0.0f, sample) : fader.process (sample, 0.0f);
            }
            else
            {
                // No copy kept for this channel: its fade still takes its step.
                fader.process (0.0f, 0.0f);
            }
        }

        // Each half starts its own fade from the beginning.
        if (numChannels > 0)
        {
            // Resetting the idle pair on every sample holds it at position 0, so the next half's
            // fade starts from its first step.
            if (open)
            {
                fadeOutEven.reset();
                fadeOutOdd.reset();
            }
            else
            {
                fadeInEven.reset();
                fadeInOdd.reset();
            }
        }

        ++sliceCounter;
    }
}

juce::AudioProcessorEditor* TambrillAudioProcessor::createEditor()
{
    // The host owns the returned editor; it works on this processor's tree.
    return new TambrillAudioProcessorEditor (*this, treeState);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The entry point JUCE calls to create each plugin instance.
    return new TambrillAudioProcessor();
}
