#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "shell/DecibelGain.h"
#include "shell/LinearSmoother.h"
#include "shell/SmootherTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace grainwick
{
using LinearSmoother = tarnwell::LinearSmoother<float>;

// The bit-crusher's signal path: an arctangent drive, a trim of up to
// -0.25 dB that follows the mix, truncation to 2^(16 (1 - bit depth / 100))
// levels per unit, and a dry/wet blend. Nothing limits the result.
//
// The three smoothers are shared by all channels and stepped channel after
// channel, so a ramp under way continues in the next channel where the
// previous one left it. Targets arrive from any thread through
// SmootherTarget and reach the smoothers at the start of a block.
class Distortion
{
public:
    static constexpr double rampSeconds = 0.02;
    static constexpr float startBitDepthPercent = 0.0f;
    static constexpr float startVolumeDb = 0.0f;
    static constexpr float startMixPercent = 100.0f;
    static constexpr double fullBits = 16.0;
    static constexpr double fullMixTrimDb = -0.25;
    // 2/pi: the arctangent's range scaled to +-1 before it is doubled.
    static constexpr float arctangentScale = 0.63661975f;

    LinearSmoother bitDepthSmoother; // percent of reduction
    LinearSmoother mixSmoother;      // percent wet
    LinearSmoother volumeSmoother;   // dB of drive
    float sampleRate = 44100.0f;

    // Any thread: the targets the smoothers head for from the next block on.
    void setTargets (float bitDepthPercent, float volumeDb, float mixPercent) noexcept
    {
        bitDepthTarget.set (bitDepthPercent);
        volumeTarget.set (volumeDb);
        mixTarget.set (mixPercent);
    }

    // Never concurrently with process(). With a positive rate the ramps take
    // floor(0.02 x rate) steps and start from the fixed start targets; the
    // parameter values then become the targets.
    void prepare (double newSampleRate, float bitDepthPercent, float volumeDb, float mixPercent) noexcept
    {
        sampleRate = static_cast<float> (newSampleRate);

        // Changes made before now take effect as they would have when made.
        applyTargets();

        if (sampleRate > 0.0f)
        {
            bitDepthSmoother.reset (static_cast<double> (sampleRate), rampSeconds);
            bitDepthSmoother.setTargetValue (startBitDepthPercent);
            volumeSmoother.reset (static_cast<double> (sampleRate), rampSeconds);
            volumeSmoother.setTargetValue (startVolumeDb);
            mixSmoother.reset (static_cast<double> (sampleRate), rampSeconds);
            mixSmoother.setTargetValue (startMixPercent);
        }

        setTargets (bitDepthPercent, volumeDb, mixPercent);
        applyTargets();
    }

    // audio thread: no allocation, no lock
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        const auto numChannels = buffer.getNumChannels();
        const auto numSamples = buffer.getNumSamples();

        if (numChannels <= 0 || numSamples <= 0)
            return;

        applyTargets();

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);
            int i = 0;

            // While a ramp runs every sample steps the smoothers; once all
            // three have settled each returns its target, so the gains
            // are the same for every remaining sample.
            for (; i < numSamples && isRamping(); ++i)
                samples[i] = processSample (samples[i]);

            if (i < numSamples)
                processSettled (settledGains(), samples + i, numSamples - i);
        }
    }

    bool isRamping() const noexcept
    {
        return volumeSmoother.isSmoothing() || mixSmoother.isSmoothing() || bitDepthSmoother.isSmoothing();
    }

    // One sample: volume steps once, mix three times, bit depth twice.
    float processSample (float x) noexcept
    {
        const auto drive = driveGain (volumeSmoother.getNextValue());
        const auto trim = trimGain (mixSmoother.getNextValue());
        const auto upBitDepth = bitDepthSmoother.getNextValue();
        const auto downBitDepth = bitDepthSmoother.getNextValue();
        const auto dryMix = mixSmoother.getNextValue();
        const auto wetMix = mixSmoother.getNextValue();

        const auto up = upLevels (upBitDepth);
        const auto down = downLevels (downBitDepth);

        const auto driven = arctangentDrive (drive, x);
        const auto trimmed = static_cast<double> (static_cast<float> (static_cast<double> (driven) * trim));
        const auto crushed = static_cast<float> (truncateTowardZero (trimmed * up) / down);

        return static_cast<float> (wetShare (wetMix) * static_cast<double> (crushed)
                                   + static_cast<double> (x) * dryShare (dryMix));
    }

    static double wetShare (float mixPercent) noexcept { return static_cast<double> (mixPercent) / 100.0; }
    static double dryShare (float mixPercent) noexcept { return static_cast<double> (mixPercent) / -100.0 + 1.0; }

    // 1 at mix 0 down to -0.25 dB (about 0.97163) at mix 100.
    static double mixTrim (float mixPercent) noexcept
    {
        return tarnwell::decibelGain (static_cast<double> (mixPercent) / 100.0 * fullMixTrimDb);
    }

    // Levels per unit for 16 (1 - bit depth / 100) bits; the bit count is
    // not rounded.
    static double levelCount (float bitDepthPercent) noexcept
    {
        return std::pow (2.0, static_cast<double> (bitDepthPercent) / -100.0 * fullBits + fullBits);
    }

    // At most 2 in magnitude, with a small-signal gain of 4/pi.
    static float arctangentDrive (float drive, float x) noexcept
    {
        return 2.0f * (std::atan (drive * x) * arctangentScale);
    }

    // The product of a driven sample (at most 2) and a level count (at most
    // 65536) always fits 32 bits; only a NaN from a NaN input does not, and
    // converting it would be undefined.
    static double truncateTowardZero (double value) noexcept
    {
        if (std::isnan (value))
            return 0.0;

        return static_cast<double> (static_cast<std::int32_t> (value));
    }

private:
    // Everything processSample derives from the smoothers' values, for
    // values that hold still.
    struct Gains
    {
        float drive;
        double trim, up, down, wet, dry;
    };

    // With every smoother settled each returns its target.
    Gains settledGains() noexcept
    {
        const auto bitDepth = bitDepthSmoother.getTargetValue();
        const auto mix = mixSmoother.getTargetValue();

        return { driveGain (volumeSmoother.getTargetValue()), trimGain (mix), upLevels (bitDepth), downLevels (bitDepth),
                 wetShare (mix), dryShare (mix) };
    }

    // processSample for settled smoothers. The arctangents go first, a
    // chunk at a time, so that the arithmetic after them runs as one
    // straight loop over the chunk.
    static void processSettled (const Gains& gains, float* samples, int numSamples) noexcept
    {
        constexpr int chunkSize = 64;
        float driven[chunkSize];

        for (int start = 0; start < numSamples; start += chunkSize)
        {
            auto* chunk = samples + start;
            const auto length = std::min (chunkSize, numSamples - start);

            // A NaN (from a NaN input) would truncate to 0, and so does a
            // driven 0: replacing it here leaves the loop below free of
            // branches, so that it vectorises.
            for (int i = 0; i < length; ++i)
            {
                const auto value = arctangentDrive (gains.drive, chunk[i]);
                driven[i] = std::isnan (value) ? 0.0f : value;
            }

            for (int i = 0; i < length; ++i)
            {
                const auto trimmed = static_cast<double> (static_cast<float> (static_cast<double> (driven[i]) * gains.trim));
                const auto level = static_cast<double> (static_cast<std::int32_t> (trimmed * gains.up));
                const auto crushed = static_cast<float> (level / gains.down);
                chunk[i] = static_cast<float> (gains.wet * static_cast<double> (crushed) + static_cast<double> (chunk[i]) * gains.dry);
            }
        }
    }

    // The powers above, each computed again only for a new value: a smoother
    // that is not ramping costs no power at all, while another one ramps.
    tarnwell::CachedDecibelGain driveGain;
    tarnwell::LastResult<mixTrim> trimGain;
    tarnwell::LastResult<levelCount> upLevels, downLevels;

    void applyTargets() noexcept
    {
        bitDepthTarget.applyTo (bitDepthSmoother);
        volumeTarget.applyTo (volumeSmoother);
        mixTarget.applyTo (mixSmoother);
    }

    tarnwell::SmootherTarget bitDepthTarget, volumeTarget, mixTarget;
};
} // namespace grainwick
