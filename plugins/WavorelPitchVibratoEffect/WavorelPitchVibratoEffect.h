#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "shell/NonFiniteWatch.h"

#include <array>
#include <atomic>
#include <cmath>
#include <string>

// A pitch vibrato: the signal is read back from a delay line whose delay
// follows a sine LFO between 0 and the depth, free-running or one cycle per
// note value of the host tempo, and blended with the dry signal.
//
// The parameter fields are written by whichever thread changes a parameter
// and read by the audio thread, hence atomics.
template <typename SampleType>
class WavorelPitchVibratoEffect
{
public:
    static constexpr int numNoteValues = 19;
    static constexpr int lastNoteIndex = numNoteValues - 1;

    static constexpr float minimumDepthMs = 0.2f;
    static constexpr float maximumDepthMs = 50.0f;
    static constexpr float maximumSpeedHz = 10.0f;
    static constexpr float maximumMixPercent = 100.0f;

    static constexpr float defaultTempoBpm = 120.0f;
    static constexpr double tempoLimitBpm = 1000.0;

    static constexpr float twoPi = 6.2831855f;
    static constexpr float slowestRateHz = 0.01f;
    static constexpr float slowestRadiansPerSecond = 0.0628318563f; // 2 pi x 0.01, the float nearest
    static constexpr float fastestRateHz = 50.0f;

    // Length of each note value in quarter-note beats, and its name.
    static constexpr std::array<float, numNoteValues> noteBeatTable {
        1.0f / 24.0f, 1.0f / 16.0f, 3.0f / 32.0f, // 1/64 T, 1/64, 1/64 D
        1.0f / 12.0f, 1.0f / 8.0f,  3.0f / 16.0f, // 1/32
        1.0f / 6.0f,  1.0f / 4.0f,  3.0f / 8.0f,  // 1/16
        1.0f / 3.0f,  1.0f / 2.0f,  3.0f / 4.0f,  // 1/8
        2.0f / 3.0f,  1.0f,         3.0f / 2.0f,  // 1/4
        4.0f / 3.0f,  2.0f,         3.0f,         // 1/2
        4.0f                                      // 1 BAR
    };

    static inline const std::array<std::string, numNoteValues> noteNameTable {
        "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D", "1/16 T", "1/16", "1/16 D", "1/8 T",
        "1/8",    "1/8 D", "1/4 T", "1/4",    "1/4 D", "1/2 T", "1/2",   "1/2 D", "1 BAR"
    };

    // The note value's name; the index is limited to the table.
    static std::string noteName (float index)
    {
        return noteNameTable[(size_t) noteIndex (index)];
    }

    // The index of the first of "1/64 T" to "1/2 D" that the text equals
    // exactly; anything else is "1 BAR".
    static float noteIndexForName (const std::string& text)
    {
        for (int i = 0; i < lastNoteIndex; ++i)
            if (text == noteNameTable[(size_t) i])
                return (float) i;

        return (float) lastNoteIndex;
    }

    // The host's tempo where it gives one above 0 and below 1000 bpm.
    static float tempoFromHost (const juce::Optional<double>& bpm) noexcept
    {
        if (bpm.hasValue() && *bpm > 0.0 && *bpm < tempoLimitBpm)
            return (float) *bpm;

        return defaultTempoBpm;
    }

    // Each limit is written so that a value that is not a number falls to
    // the lower bound instead of reaching the delay and the LFO.
    void setDepthMs (float ms) noexcept { store (depthMs, ms >= minimumDepthMs ? juce::jmin (ms, maximumDepthMs) : minimumDepthMs); }
    void setSync (float value) noexcept { store (syncValue, value); }
    void setSpeedHz (float hz) noexcept { store (speedHz, hz >= 0.0f ? juce::jmin (hz, maximumSpeedHz) : 0.0f); }
    void setSpeedSyncedIndex (float index) noexcept { store (speedSyncedIndex, index >= 0.0f ? juce::jmin (index, (float) lastNoteIndex) : 0.0f); }
    void setMixPercent (float percent) noexcept { store (mixPercent, percent >= 0.0f ? juce::jmin (percent, maximumMixPercent) : 0.0f); }

    float sampleRate = 44100.0f;
    float hostTempo = defaultTempoBpm; // audio thread only
    std::atomic<float> depthMs { 10.0f };
    std::atomic<float> syncValue { 1.0f };
    std::atomic<float> speedHz { 1.0f };
    std::atomic<float> speedSyncedIndex { 13.0f };
    std::atomic<float> mixPercent { 100.0f };

    juce::AudioBuffer<SampleType> delayBuffer;
    int writePosition = 0;
    int bufferLength = 0;
    float lfoPhase = 0.0f;

    // One second plus one block of line for as many channels as any block
    // may bring, so that a change of channel count never allocates.
    void prepare (double newSampleRate, int maximumBlockSize, int channelsInUse, int channelCapacity)
    {
        sampleRate = (float) newSampleRate;
        bufferLength = juce::jmax (0, (int) sampleRate + maximumBlockSize);
        delayBuffer.setSize (juce::jmax (1, channelCapacity, channelsInUse), bufferLength);
        delayBuffer.clear();
        activeChannels = juce::jlimit (0, delayBuffer.getNumChannels(), channelsInUse);
        writePosition = 0;
        lfoPhase = 0.0f;
    }

    int getActiveChannels() const noexcept { return activeChannels; }

    // The LFO rate the next block runs at, before the 0.01 to 50 Hz limits.
    float blockRateHz() const noexcept
    {
        if (syncValue.load (std::memory_order_relaxed) >= 0.5f)
        {
            const auto beats = noteBeatTable[(size_t) noteIndex (speedSyncedIndex.load (std::memory_order_relaxed))];
            return 1.0f / ((60.0f / hostTempo) * beats);
        }

        return speedHz.load (std::memory_order_relaxed);
    }

    // audio thread: no allocation, no lock.
    void process (juce::AudioBuffer<SampleType>& buffer) noexcept
    {
        const auto numSamples = buffer.getNumSamples();
        const auto length = bufferLength;

        // Not prepared: the line cannot hold a read behind the write.
        if (numSamples <= 0 || length < 2 || sampleRate <= 0.0f)
            return;

        useChannels (buffer.getNumChannels());
        const auto numChannels = activeChannels;

        const auto rate = blockRateHz();
        const auto increment = rate < slowestRateHz ? slowestRadiansPerSecond / sampleRate
                                                    : juce::jmin (rate, fastestRateHz) * twoPi / sampleRate;

        // Depth and mix are read once per block: a change from another
        // thread lands at the next block.
        const auto depth = depthMs.load (std::memory_order_relaxed);
        const auto m = juce::jlimit (0.0f, maximumMixPercent, mixPercent.load (std::memory_order_relaxed)) / 100.0f;
        const auto dry = 1.0f - m;

        // Local, so that it stays in a register beside the samples.
        tarnwell::NonFiniteWatch<SampleType> watch;

        // All channels share one delay per sample: the reads are worked out
        // for a stretch of the block first, then each channel runs through
        // that stretch.
        for (int start = 0, count = 0; start < numSamples; start += count)
        {
            // No longer than the line, so that a stretch wraps it once at most.
            count = juce::jmin (stretchLength, numSamples - start, length);
            const auto firstWrite = writePosition;

            stepLfo (count, increment);
            findReads (count, depth);

            // Two channels at a time share each read's loads.
            auto c = 0;

            for (; c + 1 < numChannels; c += 2)
                runStretch<2> (buffer, c, start, count, firstWrite, dry, m, watch);

            for (; c < numChannels; ++c)
                runStretch<1> (buffer, c, start, count, firstWrite, dry, m, watch);
        }

        // An infinite or NaN sample in the line would come back up to the
        // depth later, blocks on: the next block starts from a silent line.
        if (watch.sawNonFinite())
            delayBuffer.clear();
    }

private:
    static constexpr int stretchLength = 128;

    // The sine of the LFO for each sample of a stretch, and where each of
    // its samples reads the line: between slots i0 and i1, frac of the way.
    // i0 is -1 where the delay is not a number and nothing is read.
    struct Reads
    {
        std::array<float, stretchLength> sine;
        std::array<int, stretchLength> i0, i1;
        std::array<float, stretchLength> frac;
    };

    // The LFO's sine for the next `count` samples; steps the phase on.
    void stepLfo (int count, float increment) noexcept
    {
        auto phase = lfoPhase;

        for (int k = 0; k < count; ++k)
        {
            reads.sine[(size_t) k] = std::sin (phase);
            phase += increment;

            // One turn back in all but absurdly low sample rates, where one
            // step may span several turns.
            if (phase > twoPi)
                phase -= twoPi * std::floor (phase / twoPi);
        }

        lfoPhase = phase;
    }

    // The reads of the next `count` samples from their sines; steps the
    // write position on. Each sample's read is its own and the loop has no
    // branch, so the compiler may run it several samples at a time.
    void findReads (int count, float depth) noexcept
    {
        const auto length = bufferLength;
        const auto longestDelay = (float) (length - 2);
        const auto lineLength = (float) length;
        const auto firstWrite = writePosition;

        for (int k = 0; k < count; ++k)
        {
            // Limited to [0, L - 2]; a delay that is not a number stays so.
            const auto swing = (reads.sine[(size_t) k] + 1.0f) * 0.5f * depth / 1000.0f * sampleRate;
            const auto delay = swing < 0.0f ? 0.0f : (longestDelay < swing ? longestDelay : swing);

            // One line length on where the read falls before slot 0. The sum
            // with 0 leaves the read as it is: it is never -0, as the write
            // position and the delay are never below +0.
            const auto unwrapped = firstWrite + k;
            const auto write = unwrapped < length ? unwrapped : unwrapped - length;
            const auto behind = (float) write - delay;
            const auto read = behind + (behind < 0.0f ? lineLength : 0.0f);

            // The fraction comes from the unwrapped index: a read that rounds
            // up to the line's length is slot 0, not slot 1. A delay that is
            // a number puts the read in [0, L].
            const auto whole = (int) read;
            const auto i0 = whole < length ? whole : whole - length;
            const auto fraction = read - (float) whole;

            reads.i0[(size_t) k] = delay == delay ? i0 : -1;
            reads.i1[(size_t) k] = i0 + 1 < length ? i0 + 1 : 0;
            reads.frac[(size_t) k] = fraction < 0.0f ? 0.0f : (1.0f < fraction ? 1.0f : fraction);
        }

        const auto next = firstWrite + count;
        writePosition = next < length ? next : next - length;
    }

    // Runs `numRun` channels from `first` on through a stretch of `count`
    // samples from `start`: each sample goes into the line before its read
    // comes out, as the reads were found for.
    template <size_t numRun>
    void runStretch (juce::AudioBuffer<SampleType>& buffer, int first, int start, int count, int firstWrite,
                     float dry, float m, tarnwell::NonFiniteWatch<SampleType>& watch) noexcept
    {
        std::array<SampleType*, numRun> samples, lines;

        for (size_t r = 0; r < numRun; ++r)
        {
            samples[r] = buffer.getWritePointer (first + (int) r, start);
            lines[r] = delayBuffer.getWritePointer (first + (int) r);
        }

        const auto length = bufferLength;
        auto write = firstWrite;

        for (int k = 0; k < count; ++k)
        {
            std::array<SampleType, numRun> x;

            for (size_t r = 0; r < numRun; ++r)
            {
                x[r] = samples[r][k];
                lines[r][write] = x[r];
                watch.watch (x[r]);
            }

            write = write + 1 < length ? write + 1 : 0;

            const auto i0 = reads.i0[(size_t) k];

            if (i0 < 0)
                continue;

            const auto i1 = reads.i1[(size_t) k];
            const auto frac = reads.frac[(size_t) k];

            for (size_t r = 0; r < numRun; ++r)
            {
                const auto* line = lines[r];
                const auto wet = line[i0] + frac * (line[i1] - line[i0]);
                samples[r][k] = dry * x[r] + m * wet;
            }
        }
    }

    static int noteIndex (float value) noexcept
    {
        return value >= 0.0f ? (int) juce::jmin (value, (float) lastNoteIndex) : 0;
    }

    static void store (std::atomic<float>& field, float value) noexcept
    {
        field.store (value, std::memory_order_relaxed);
    }

    // Channels that join start from silence; channels that leave keep
    // nothing, so they start from silence when they come back.
    void useChannels (int blockChannels) noexcept
    {
        const auto wanted = juce::jmin (blockChannels, delayBuffer.getNumChannels());

        for (int c = activeChannels; c < wanted; ++c)
            delayBuffer.clear (c, 0, bufferLength);

        activeChannels = wanted;
    }

    int activeChannels = 0;
    Reads reads;
};
