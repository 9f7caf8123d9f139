#pragma once

#include "PitchDetector.h"
#include "shell/NonFiniteWatch.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

// One second-order section of the analysis filters: the arithmetic of
// juce::dsp::IIR::Filter::processSample for a biquad, in the same order, with
// both state values snapped to zero after every sample as the filter's
// snapToZero does (every value from -1e-8 to 1e-8, and a NaN). That range is
// far above the denormals, so snapping once per block instead would change
// the output. The state lives in the object, so a cascade of them can be
// worked on in registers.
class AnalysisSection
{
public:
    void setCoefficients (const juce::dsp::IIR::Coefficients<float>& design) noexcept
    {
        jassert (design.getFilterOrder() == 2);
        const auto* c = design.getRawCoefficients();
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
    }

    void reset() noexcept { state1 = state2 = 0.0f; }

    float process (float sample) noexcept
    {
        const auto output = (b0 * sample) + state1;
        state1 = snapped ((b1 * sample) - (a1 * output) + state2);
        state2 = snapped ((b2 * sample) - (a2 * output));
        return output;
    }

private:
    // JUCE's default filter passes the input unchanged.
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float state1 = 0.0f, state2 = 0.0f;

    static float snapped (float value) noexcept { return std::abs (value) > 1.0e-8f ? value : 0.0f; }
};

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
            analysisFilters[(size_t) i].setCoefficients (*highPassCoefficients[i]);
            analysisFilters[(size_t) (filterSections + i)].setCoefficients (*lowPassCoefficients[i]);
        }

        resetFilters();
        samplesSinceLoud = ringSize;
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

        // The per-sample state is worked on in locals, which the compiler can
        // keep in registers: the output samples could alias any member float.
        auto* samples = buffer.getWritePointer (0);
        auto* ring = inputRing.data();
        auto* analysis = analysisRing.data();
        auto filters = analysisFilters;
        auto smoother = ratioSmoother;
        auto watch = nonFinite;
        auto write = writePosition;
        auto read = readPosition;
        auto pitch = detectedPitch;
        auto target = targetRatio;
        auto counter = detectionCounter;
        auto quietRun = samplesSinceLoud;
        auto period = sampleRate / pitch;
        const auto analysisRate = std::trunc (sampleRate / (float) decimation);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            auto filtered = x;

            for (auto& filter : filters)
                filtered = filter.process (filtered);

            watch.watch (x);
            watch.watch (filtered);

            const auto writeIndex = (int) write;

            if (writeIndex % decimation == 0)
                analysis[writeIndex / decimation] = filtered;

            if (counter >= detectionInterval)
            {
                if (isRingLoud (quietRun, watch))
                {
                    counter = 0;
                    pitch = detector.detect (analysis, analysisRate);
                    target = targetRatioFor (pitch);
                    period = sampleRate / pitch;
                }
                else
                {
                    counter = detectionInterval / 2;
                }
            }

            smoother.setTargetValue (target);

            ring[writeIndex] = x;
            quietRun = std::abs (x) > levelThreshold ? 0 : std::min (quietRun + 1, ringSize);
            samples[i] = readInterpolated (ring, read);

            const auto r1 = smoother.getNextValue();

            if (pitch != noPitch)
                read = jumpBeforeCrossing (read, write, r1, period);

            write += (float) writeSpeed;
            read += smoother.getNextValue();

            if (write >= (float) ringSize)
                write -= (float) ringSize;

            if (read >= (float) ringSize)
                read -= (float) ringSize;

            ++counter;
        }

        analysisFilters = filters;
        ratioSmoother = smoother;
        nonFinite = watch;
        writePosition = write;
        readPosition = read;
        detectedPitch = pitch;
        targetRatio = target;
        detectionCounter = counter;
        samplesSinceLoud = quietRun;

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
    // The three high-pass sections, then the three low-pass sections.
    std::array<AnalysisSection, 2 * filterSections> analysisFilters;
    int samplesSinceLoud = ringSize;
    juce::ReferenceCountedArray<juce::dsp::IIR::Coefficients<float>> highPassCoefficients, lowPassCoefficients;
    const NoteFrequencies noteFrequencyTable;
    std::array<float, numPitchClasses * octaveSteps> allowedFrequencies {};
    int numAllowedFrequencies = 0;
    unsigned int allowedClasses = 0; // bit c set: pitch class c is in the list
    PitchDetector detector;

    void resetFilters() noexcept
    {
        for (auto& filter : analysisFilters)
            filter.reset();
    }

    void applyRampReset() noexcept
    {
        // Most blocks have no reset waiting: a plain load tells, without the
        // exchange.
        if (pendingSmoothPercent.load (std::memory_order_relaxed) < 0.0f)
            return;

        const auto smooth = pendingSmoothPercent.exchange (-1.0f, std::memory_order_acquire);

        if (smooth < 0.0f)
            return;

        const auto seconds = smooth / 100.0f * maxRampSeconds;
        rampSteps = (int) std::floor ((double) seconds * (double) sampleRate);
        ratioSmoother.reset (rampSteps);
    }

    void buildAllowedFrequencies() noexcept
    {
        // The list depends only on which pitch classes are enabled: it is
        // built again only when that changes.
        auto enabledClasses = 0u;

        for (int c = 0; c < numPitchClasses; ++c)
            if (noteFlags[(size_t) c].load (std::memory_order_relaxed) > 0.5f)
                enabledClasses |= 1u << c;

        if (enabledClasses == allowedClasses)
            return;

        allowedClasses = enabledClasses;

        // Pitch classes in order and each one's octaves ascending: sorted
        // afterwards, as the octaves of different classes interleave.
        numAllowedFrequencies = 0;

        for (int c = 0; c < numPitchClasses; ++c)
            if ((enabledClasses & (1u << c)) != 0)
                for (auto frequency : noteFrequencyTable[(size_t) c])
                    allowedFrequencies[(size_t) numAllowedFrequencies++] = frequency;

        std::sort (allowedFrequencies.begin(), allowedFrequencies.begin() + numAllowedFrequencies);
    }

    void updateTargetRatio() noexcept { targetRatio = targetRatioFor (detectedPitch); }

    // With no pitch, or with every note off, the ratio returns to 1: no
    // correction.
    float targetRatioFor (float pitch) const noexcept
    {
        if (pitch == noPitch || numAllowedFrequencies == 0)
            return (float) writeSpeed;

        return nearestFrequency (allowedFrequencies.data(), numAllowedFrequencies, pitch) / pitch;
    }

    // Whether the peak of the unfiltered input over the whole ring is above
    // the detection threshold. The ring holds the last ringSize samples
    // written since it was cleared, so for finite samples that is whether one
    // of them was louder than the threshold: quietRun counts the samples
    // written since the last such one. Once an infinity or a NaN has come in
    // during the block the ring is searched, as the comparisons with such
    // values decide.
    bool isRingLoud (int quietRun, tarnwell::NonFiniteWatch<SampleType> watch) const noexcept
    {
        if (! watch.sawNonFinite())
            return quietRun < ringSize;

        const auto range = juce::FloatVectorOperations::findMinAndMax (inputRing.data(), ringSize);
        return juce::jmax (range.getEnd(), -range.getStart()) > levelThreshold;
    }

    static float readInterpolated (const SampleType* ring, float read) noexcept
    {
        const auto floorR = std::floor (read);
        const auto i0 = (int) floorR;
        auto i1 = (int) std::ceil (read);

        if (i1 >= ringSize)
            i1 -= ringSize;

        const auto s0 = ring[i0];
        return s0 + (ring[i1] - s0) * (read - floorR);
    }

    // Before the reader would pass the writer (ratio above 1) or the writer
    // would reach what the reader is about to read (ratio below 1), the
    // reader jumps by one pitch period. Returns the new read position.
    static float jumpBeforeCrossing (float read, float write, float r1, float period) noexcept
    {
        const auto readAhead = read + (float) lookAhead * r1;
        const auto writeAhead = write + (float) (lookAhead * writeSpeed);

        if (write >= read && readAhead >= writeAhead)
            return wrapIntoRing (read - period);

        if (read >= write && writeAhead >= readAhead)
            return wrapIntoRing (read + period);

        return read;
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
        samplesSinceLoud = ringSize;
        resetFilters();

        if (! std::isfinite (detectedPitch))
            detectedPitch = noPitch;
    }
};
