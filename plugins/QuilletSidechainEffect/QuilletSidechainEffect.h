#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "shell/DryWetFrame.h"

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

// The volume shaper's signal path: input trim and soft clip, a wet copy
// multiplied by one of seven gain curves played once per note division of the
// host tempo, a dry/wet blend, then the output trim and soft clip. Along the
// way it keeps two rings of history for the display: the input level and the
// applied gain, three seconds at 44.1 kHz whatever the rate.
//
// The parameter fields are written by whichever thread changes a parameter
// and read by the audio thread, hence atomics. Everything else belongs to the
// audio thread once prepared.
template <typename SampleType>
class QuilletSidechainEffect
{
public:
    static constexpr int numShapes = 7;
    static constexpr int historyLength = 132300;
    static constexpr double defaultTempoBpm = 120.0;
    static constexpr double beatsPerBar = 4.0;
    static constexpr float fallbackCycleSeconds = 0.5f;

    // Passes of the curve per 4-beat bar, by the "rate" index: 1/64 to 1 BAR.
    static constexpr std::array<float, 7> divisors { 64.0f, 32.0f, 16.0f, 8.0f, 4.0f, 2.0f, 1.0f };
    static constexpr float defaultDivisor = 4.0f;

    // What the host's play head said for this block.
    struct Transport
    {
        double bpm = defaultTempoBpm;
        bool playing = false;
    };

    std::atomic<SampleType> shapeParam { 0 };
    std::atomic<SampleType> rateParam { 0 };
    std::atomic<SampleType> offsetDegrees { 0 };
    std::atomic<SampleType> inputGainDb { 0 };
    std::atomic<SampleType> mixPercent { 100 };
    std::atomic<SampleType> outputGainDb { 0 };

    // Index = shape. Filled once before processing starts; an empty table
    // leaves the signal unshaped.
    std::array<juce::AudioBuffer<SampleType>, numShapes> envelopeTables;

    QuilletSidechainEffect() : inputHistory (historyLength, 0), gainHistory (historyLength, 0) {}

    void prepare (int numChannels, int maximumBlockSize) { frame.prepare (numChannels, maximumBlockSize); }

    int getPreparedBlockSize() const noexcept { return frame.getPreparedBlockSize(); }

    // The divisor for a "rate" value; out of the table gives 1/4.
    static float divisorFor (SampleType rate) noexcept
    {
        const auto index = static_cast<int> (rate);
        return index >= 0 && index < static_cast<int> (divisors.size()) ? divisors[(size_t) index] : defaultDivisor;
    }

    // Table samples per audio sample, so that one pass of a table of
    // `tableLength` samples lasts one division at `bpm`.
    static float incrementFor (int tableLength, double bpm, SampleType rate, double sampleRate) noexcept
    {
        const auto barSeconds = static_cast<float> (60.0 / bpm * beatsPerBar);
        auto cycleSeconds = barSeconds / divisorFor (rate);

        if (! (cycleSeconds > 0.0f)) // also a tempo that is not a number
            cycleSeconds = fallbackCycleSeconds;

        const auto increment = static_cast<float> (tableLength) / cycleSeconds / static_cast<float> (sampleRate);

        // No rate yet (never prepared): the curve stands still.
        return std::isfinite (increment) ? increment : 0.0f;
    }

    // audio thread: no allocation. The block must not be longer than the
    // prepared block size; channels beyond those prepared are left alone.
    void process (juce::AudioBuffer<SampleType>& buffer, Transport transport, double sampleRate) noexcept
    {
        const auto numChannels = frame.begin (buffer, inputGainDb);
        auto& wetCopy = frame.wet();
        const auto numSamples = numChannels > 0 ? wetCopy.getNumSamples() : 0;

        if (numSamples > 0)
            recordInputLevels (wetCopy.getReadPointer (0), numSamples);

        if (transport.playing)
        {
            if (! wasPlaying)
                phaseInitialised = false;

            shape (wetCopy, numChannels, numSamples, transport.bpm, sampleRate);
        }
        else
        {
            phaseInitialised = false;
            clearGainHistory();
        }

        if (numSamples > 0)
            frame.finish (buffer, mixPercent, outputGainDb);

        wasPlaying = transport.playing;
    }

    // The rings oldest first, newest last, into `historyLength` floats.
    void copyInputHistory (SampleType* destination) const noexcept { copyInOrder (inputHistory, inputWriteIndex, destination); }
    void copyGainHistory (SampleType* destination) const noexcept { copyInOrder (gainHistory, gainWriteIndex, destination); }

    SampleType getEnvelopePhase() const noexcept { return envelopePhase; }

private:
    const juce::AudioBuffer<SampleType>& selectedTable() const noexcept
    {
        const auto index = static_cast<int> (shapeParam.load (std::memory_order_relaxed));
        return envelopeTables[index >= 1 && index < numShapes ? (size_t) index : 0];
    }

    void shape (juce::AudioBuffer<SampleType>& wetCopy, int numChannels, int numSamples, double bpm, double sampleRate) noexcept
    {
        const auto& table = selectedTable();
        const auto length = table.getNumSamples();

        if (length < 1 || table.getNumChannels() < 1)
            return;

        const auto tableLength = static_cast<SampleType> (length);
        const auto increment = incrementFor (length, bpm, rateParam.load (std::memory_order_relaxed), sampleRate);

        if (! phaseInitialised)
        {
            envelopePhase = wrap (offsetDegrees.load (std::memory_order_relaxed) / SampleType (360) * tableLength, tableLength);
            phaseInitialised = true;
        }

        const auto* curve = table.getReadPointer (0);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto i0 = static_cast<int> (envelopePhase);
            const auto i1 = (i0 + 1) % length;
            const auto f = envelopePhase - static_cast<SampleType> (i0);
            const auto gain = (SampleType (1) - f) * curve[i0] + f * curve[i1];

            for (int channel = 0; channel < numChannels; ++channel)
                wetCopy.getWritePointer (channel)[i] *= gain;

            gainHistory[(size_t) gainWriteIndex] = gain;
            gainWriteIndex = (gainWriteIndex + 1) % historyLength;

            envelopePhase += increment;

            if (envelopePhase >= tableLength)
                envelopePhase -= tableLength;

            // Only a division far shorter than a sample gets here.
            if (envelopePhase >= tableLength)
                envelopePhase = wrap (envelopePhase, tableLength);
        }

        gainHistoryIsZero = gainHistoryIsZero && numSamples == 0;
    }

    static SampleType wrap (SampleType position, SampleType length) noexcept
    {
        const auto wrapped = std::fmod (position, length);
        return wrapped >= SampleType (0) && wrapped < length ? wrapped : SampleType (0);
    }

    void recordInputLevels (const SampleType* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // A sample that is not a number is recorded as 0.
            inputHistory[(size_t) inputWriteIndex] = juce::jmax (SampleType (0), samples[i]);
            inputWriteIndex = (inputWriteIndex + 1) % historyLength;
        }
    }

    // While stopped the whole gain ring reads 0; once it does, there is
    // nothing more to clear until the curve runs again.
    void clearGainHistory() noexcept
    {
        if (! gainHistoryIsZero)
            std::fill (gainHistory.begin(), gainHistory.end(), SampleType (0));

        gainHistoryIsZero = true;
    }

    static void copyInOrder (const std::vector<SampleType>& ring, int writeIndex, SampleType* destination) noexcept
    {
        const auto older = ring.size() - (size_t) writeIndex;
        std::copy (ring.begin() + writeIndex, ring.end(), destination);
        std::copy (ring.begin(), ring.begin() + writeIndex, destination + older);
    }

    tarnwell::DryWetFrame<SampleType> frame;
    std::vector<SampleType> inputHistory;
    int inputWriteIndex = 0;
    std::vector<SampleType> gainHistory;
    int gainWriteIndex = 0;
    bool gainHistoryIsZero = true;
    SampleType envelopePhase = 0;
    bool phaseInitialised = false;
    bool wasPlaying = false;
};
