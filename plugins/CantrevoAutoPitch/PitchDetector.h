#pragma once

#include "RealFFT.h"

#include <vector>

// Finds the fundamental of a frame of band-limited samples from its
// autocorrelation: the frame is zero-padded to twice its length, correlated
// through a real FFT, the highest local maximum of each positive region after
// the lobe at lag 0 is picked and refined by a parabola, and the first peak
// that reaches 0.93 of the highest one gives the period.
//
// All working storage is made at construction; detect allocates nothing.
class PitchDetector
{
public:
    static constexpr int frameSize = 1024;
    static constexpr int fftSize = 2 * frameSize;
    static constexpr float noPitch = -1.0f;
    static constexpr float peakThreshold = 0.5f;
    static constexpr double keyMaximumFactor = 0.93;
    static constexpr float lowestPitchHz = 80.0f;
    static constexpr float minFrequencyHz = 50.0f;
    static constexpr float maxFrequencyHz = 2756.0f;

    PitchDetector();

    // The pitch in hertz of frameSize samples taken at analysisRate, or
    // noPitch. The samples are analysed in the order given. audio thread: no
    // allocation
    float detect (const float* frameSamples, float analysisRate) noexcept;

    // Lags of the highest local maximum of every positive region of r[0 .. n)
    // after the lobe at lag 0, ascending, written to positions (room for n).
    // Returns how many.
    static int pickPeaks (const float* r, int n, int* positions) noexcept;

    // The period in lags chosen from the picked peaks: -1 when no peak is
    // above the peak threshold, 0 when none reaches the key-maximum cutoff.
    // estimateX and estimateY need room for count values.
    static float periodFromPeaks (const float* r,
                                  const int* positions,
                                  int count,
                                  float* estimateX,
                                  float* estimateY) noexcept;

    // The autocorrelation of the last frame analysed, fftSize lags.
    const std::vector<float>& getCorrelation() const noexcept { return correlation; }

private:
    static bool isLocalMaximum (const float* r, int lag) noexcept
    {
        return r[lag] > r[lag - 1] && r[lag] >= r[lag + 1];
    }

    RealFFT transform;
    std::vector<float> correlation;
    std::vector<int> positions;
    std::vector<float> estimateX, estimateY;
};
