#pragma once

#include "PitchDetector.h"
#include "shell/NonFiniteWatch.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

// The pitch corrector's signal path. Channel 0 is band-limited and fed, at a
// quarter of the rate, to the pitch detector; the unfiltered input goes into
// a 4096-sample delay line that is read at the speed of the pitch-shift ratio
// (nearest enabled note over detected pitch), with a jump of one pitch period
// before the reader would cross the writer. The result is copied to every
// other channel.
//
// The note flags and the ramp reset are written by whichever thread changes a
// parameter (and by the editor on the message thread) and taken over by the
// audio thread at the start of each block, hence atomics.
template <typename SampleType>
class CantrevoAutoPitch
{
    static_assert (std::is_same_v<SampleType, float>, "the detector's transform is single precision");

public:
    static constexpr int numPitchClasses = 12;
    static constexpr int octaveSteps = 8;
    static constexpr int ringSize = 4096;
    static constexpr int decimation = 4;
    static constexpr int analysisSize = ringSize / decimation;
    static constexpr int detectionInterval = 40;
    static constexpr int lookAhead = 512;
    static constexpr int writeSpeed = 1;
    static constexpr int filterSections = 3;
    static constexpr int filterOrder = 2 * filterSections;
    static constexpr float levelThreshold = 0.15f;
    static constexpr float noPitch = PitchDetector::noPitch;
    static constexpr float maxRampSeconds = 0.2f;
    static constexpr double lowestNoteHz = 27.5;

    static_assert (analysisSize == PitchDetector::frameSize, "the detector analyses the whole analysis ring");

    using NoteFrequencies = std::array<std::array<float, octaveSteps>, numPitchClasses>;

    CantrevoAutoPitch()
        : inputRing ((size_t) ringSize, SampleType()),
          analysisRing ((size_t) analysisSize, SampleType()),
          noteFrequencyTable (makeNoteFrequencyTable())
    {
        for (auto& flag : noteFlags)
            flag.store (1.0f, std::memory_order_relaxed);

        ratioSmoother.setCurrentAndTargetValue (1.0f);
    }

    // Twelve-tone equal temperament, A4 = 440 Hz: entry k of pitch class c
    // (0 = C ... 11 = B) is its lowest frequency at or above 27.5 Hz raised by
    // k octaves.
    static NoteFrequencies makeNoteFrequencyTable() noexcept
    {
        NoteFrequencies table {};

        for (int c = 0; c < numPitchClasses; ++c)
        {
            const auto semitonesAboveA0 = (c - 9 + numPitchClasses) % numPitchClasses;

            for (int k = 0; k < octaveSteps; ++k)
                table[(size_t) c][(size_t) k] =
                    (float) (lowestNoteHz * std::pow (2.0, semitonesAboveA0 / 12.0) * std::pow (2.0, (double) k));
        }

        return table;
    }

    // A pitch class is enabled when its flag is above 0.5. Any thread may
    // write them; the audio thread reads each once per block.
    std::array<std::atomic<float>, numPitchClasses> noteFlags;

    void setNoteFlag (int pitchClass, bool enabled) noexcept
    {
        if (juce::isPositiveAndBelow (pitchClass, numPitchClasses))
            noteFlags[(size_t) pitchClass].store (enabled ? 1.0f : 0.0f, std::memory_order_relaxed);
    }

    bool isNoteEnabled (int pitchClass) const noexcept
    {
        return juce::isPositiveAndBelow (pitchClass, numPitchClasses)
               && noteFlags[(size_t) pitchClass].load (std::memory_order_relaxed) > 0.5f;
    }

    // Ends any glide at once and sets the ramp to the "smooth" amount
    // (0 ... 100 % of maxRampSeconds). Any thread; the audio thread applies
    // it at the start of its next block, prepare at once.
    void requestRampReset (float smoothPercent) noexcept
    {
        pendingSmoothPercent.store (juce::jmax (0.0f, smoothPercent), std::memory_order_release);
    }

    // Not concurrent with process. Clears both rings and the filters and
    // designs the filters for the rate; the positions, the detected pitch and
    // the ratio carry on.
    void prepare (double newSampleRate)
    {
        sampleRate = (float) newSampleRate;

        std::fill (inputRing.begin(), inputRing.end(), SampleType());
        std::fill (analysisRing.begin(), analysisRing.end(), SampleType());

        highPassCoefficients = juce::dsp::FilterDesign<float>::designIIRHighpassHighOrderButterworthMethod (
            PitchDetector::minFrequencyHz, newSampleRate, filterOrder);
        lowPassCoefficients = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod (
            PitchDetector::maxFrequencyHz, newSampleRate, filterOrder);

        for (int i = 0; i < filterSections; ++i)
        {
            highPassFilters[(size_t) i].coefficients = highPassCoefficients[i];
            lowPassFilters[(size_t) i].coefficients = lowPassCoefficients[i];
        }

        // After the new coefficients, so that the state takes their order here
        // and not on the audio thread.
        resetFilters();
        applyRampReset();
    }

    // audio thread: no allocation, no lock
    void process (juce::AudioBuffer<SampleType>& buffer) noexcept
    {
        const auto numSamples = buffer.getNumSamples();
        const auto numChannels = buffer.getNumChannels();

        if (numSamples <= 0 || numChannels <= 0)
            return;

        if (writePosition >= (float) ringSize)
            writePosition -= (float) ringSize;

        if (readPosition >= (float) ringSize)
            readPosition -= (float) ringSize;

        applyRampReset();
        buildAllowedFrequencies();
        updateTargetRatio();

        auto* samples = buffer.getWritePointer (0);
        auto* ring = inputRing.data();

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            const auto filtered = bandLimit (x);
            nonFinite.watch (x);
            nonFinite.watch (filtered);

            const auto write = (int) writePosition;

            if (write % decimation == 0)
                analysisRing[(size_t) (write / decimation)] = filtered;

            if (detectionCounter >= detectionInterval)
                runDetectionCheck();

            ratioSmoother.setTargetValue (targetRatio);

            ring[write] = x;
            samples[i] = readInterpolated();

            const auto r1 = ratioSmoother.getNextValue();

            if (detectedPitch != noPitch)
                jumpBeforeCrossing (r1);

            writePosition += (float) writeSpeed;
            readPosition += ratioSmoother.getNextValue();

            if (writePosition >= (float) ringSize)
                writePosition -= (float) ringSize;

            if (readPosition >= (float) ringSize)
                readPosition -= (float) ringSize;

            ++detectionCounter;
        }

        // A non-finite sample would stay in the filters and the rings for
        // good; clearing them lets the next block come out finite again.
        if (nonFinite.sawNonFinite())
            clearAfterNonFiniteInput();

        for (int channel = 1; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
    }

    float getSampleRate() const noexcept { return sampleRate; }
    float getDetectedPitch() const noexcept { return detectedPitch; }
    int getDetectionCounter() const noexcept { return detectionCounter; }
    float getWritePosition() const noexcept { return writePosition; }
    float getReadPosition() const noexcept { return readPosition; }
    float getCurrentRatio() const noexcept { return ratioSmoother.getCurrentValue(); }
    float getTargetRatio() const noexcept { return ratioSmoother.getTargetValue(); }
    int getRampSteps() const noexcept { return rampSteps; }
    const NoteFrequencies& getNoteFrequencyTable() const noexcept { return noteFrequencyTable; }

    // The enabled notes' frequencies, ascending, nearest to the pitch; the
    // lower one on equal distances. 0 when the list is empty.
    static float nearestFrequency (const float* frequencies, int count, float pitch) noexcept
    {
        if (count <= 0)
            return 0.0f;

        auto nearest = frequencies[0];
        auto distance = std::abs (nearest - pitch);

        for (int i = 1; i < count; ++i)
        {
            const auto d = std::abs (frequencies[i] - pitch);

            if (d < distance)
            {
                distance = d;
                nearest = frequencies[i];
            }
        }

        return nearest;
    }

private:
    float sampleRate = 44100.0f;
    std::vector<SampleType> inputRing;
    std::vector<SampleType> analysisRing;
    float writePosition = 0.0f;
    float readPosition = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ratioSmoother;
    float targetRatio = 1.0f;
    int rampSteps = 0;
    tarnwell::NonFiniteWatch<SampleType> nonFinite;
    std::atomic<float> pendingSmoothPercent { -1.0f };
    float detectedPitch = noPitch;
    int detectionCounter = 0;
    std::array<juce::dsp::IIR::Filter<float>, filterSections> highPassFilters, lowPassFilters;
    juce::ReferenceCountedArray<juce::dsp::IIR::Coefficients<float>> highPassCoefficients, lowPassCoefficients;
    const NoteFrequencies noteFrequencyTable;
    std::array<float, numPitchClasses * octaveSteps> allowedFrequencies {};
    int numAllowedFrequencies = 0;
    PitchDetector detector;

    float bandLimit (float x) noexcept
    {
        for (auto& filter : highPassFilters)
        {
            x = filter.processSample (x);
            filter.snapToZero();
        }

        for (auto& filter : lowPassFilters)
        {
            x = filter.processSample (x);
            filter.snapToZero();
        }

        return x;
    }

    void resetFilters() noexcept
    {
        for (auto& filter : highPassFilters)
            filter.reset();

        for (auto& filter : lowPassFilters)
            filter.reset();
    }

    void applyRampReset() noexcept
    {
        const auto smooth = pendingSmoothPercent.exchange (-1.0f, std::memory_order_acquire);

        if (smooth < 0.0f)
            return;

        const auto seconds = smooth / 100.0f * maxRampSeconds;
        rampSteps = (int) std::floor ((double) seconds * (double) sampleRate);
        ratioSmoother.reset (rampSteps);
    }

    void buildAllowedFrequencies() noexcept
    {
        // Pitch classes in order and each one's octaves ascending: sorted
        // afterwards, as the octaves of different classes interleave.
        numAllowedFrequencies = 0;

        for (int c = 0; c < numPitchClasses; ++c)
            if (noteFlags[(size_t) c].load (std::memory_order_relaxed) > 0.5f)
                for (auto frequency : noteFrequencyTable[(size_t) c])
                    allowedFrequencies[(size_t) numAllowedFrequencies++] = frequency;

        std::sort (allowedFrequencies.begin(), allowedFrequencies.begin() + numAllowedFrequencies);
    }

    // With no pitch, or with every note off, the ratio returns to 1: no
    // correction.
    void updateTargetRatio() noexcept
    {
        if (detectedPitch == noPitch || numAllowedFrequencies == 0)
            targetRatio = (float) writeSpeed;
        else
            targetRatio = nearestFrequency (allowedFrequencies.data(), numAllowedFrequencies, detectedPitch) / detectedPitch;
    }

    // The peak of the unfiltered input over the whole ring decides whether a
    // detection runs; a quiet check looks again after half the interval.
    void runDetectionCheck() noexcept
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (inputRing.data(), ringSize);
        const auto peak = juce::jmax (range.getEnd(), -range.getStart());

        if (peak > levelThreshold)
        {
            detectionCounter = 0;
            detectedPitch = detector.detect (analysisRing.data(), std::trunc (sampleRate / (float) decimation));
            updateTargetRatio();
        }
        else
        {
            detectionCounter = detectionInterval / 2;
        }
    }

    float readInterpolated() const noexcept
    {
        const auto floorR = std::floor (readPosition);
        const auto i0 = (int) floorR;
        auto i1 = (int) std::ceil (readPosition);

        if (i1 >= ringSize)
            i1 -= ringSize;

        const auto s0 = inputRing[(size_t) i0];
        return s0 + (inputRing[(size_t) i1] - s0) * (readPosition - floorR);
    }

    // Before the reader would pass the writer (ratio above 1) or the writer
    // would reach what the reader is about to read (ratio below 1), the
    // reader jumps by one pitch period.
    void jumpBeforeCrossing (float r1) noexcept
    {
        const auto readAhead = readPosition + (float) lookAhead * r1;
        const auto writeAhead = writePosition + (float) (lookAhead * writeSpeed);
        const auto period = sampleRate / detectedPitch;

        if (writePosition >= readPosition && readAhead >= writeAhead)
        {
            readPosition = wrapIntoRing (readPosition - period);
        }
        else if (readPosition >= writePosition && writeAhead >= readAhead)
        {
            readPosition = wrapIntoRing (readPosition + period);
        }
    }

    // One turn suffices for any period the detector finds in practice (the
    // frame is 1024 analysis samples, 4096 host samples); the loops keep the
    // read index inside the ring whatever the period.
    static float wrapIntoRing (float position) noexcept
    {
        while (position < 0.0f)
            position += (float) ringSize;

        while (position >= (float) ringSize)
            position -= (float) ringSize;

        return position;
    }

    void clearAfterNonFiniteInput() noexcept
    {
        std::fill (inputRing.begin(), inputRing.end(), SampleType());
        std::fill (analysisRing.begin(), analysisRing.end(), SampleType());
        resetFilters();

        if (! std::isfinite (detectedPitch))
            detectedPitch = noPitch;
    }
};
