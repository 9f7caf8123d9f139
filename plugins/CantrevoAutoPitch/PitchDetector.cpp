#include "PitchDetector.h"

#include <algorithm>
#include <limits>

PitchDetector::PitchDetector()
    : correlation ((size_t) fftSize, 0.0f),
      positions ((size_t) fftSize, 0),
      estimateX ((size_t) fftSize, 0.0f),
      estimateY ((size_t) fftSize, 0.0f)
{
    transform.init ((size_t) fftSize);
}

float PitchDetector::detect (const float* frameSamples, float analysisRate) noexcept
{
    // Zero-padded to twice its length, which keeps the circular correlation
    // linear.
    transform.init ((size_t) fftSize);
    transform.autocorrelate (frameSamples, (size_t) frameSize, correlation.data());

    const auto count = pickPeaks (correlation.data(), fftSize, positions.data());
    const auto period = periodFromPeaks (correlation.data(), positions.data(), count, estimateX.data(), estimateY.data());

    if (period < 0.0f)
        return noPitch;

    // A period of 0 gives an infinite pitch, which the range gate refuses.
    auto pitch = analysisRate / period;

    if (! (pitch > lowestPitchHz))
        pitch = noPitch;

    if (pitch < minFrequencyHz || pitch > maxFrequencyHz)
        pitch = noPitch;

    return pitch;
}

int PitchDetector::pickPeaks (const float* r, int n, int* positions) noexcept
{
    int count = 0;
    int pos = 0;

    // Skip the lobe around lag 0, but at most a third of the lags.
    while (pos < (n - 1) / 3 && r[pos] > 0.0f)
        ++pos;

    while (pos < n - 1 && r[pos] <= 0.0f)
        ++pos;

    if (pos == 0)
        pos = 1;

    // One region at a time: from pos up to the next lag at or below zero
    // (or the last lag). The region's highest local maximum, the first on
    // equal heights, is its first highest value whenever that value is a
    // local maximum, which is found in one pass; only otherwise (at an edge
    // of the search, or next to a NaN) are the region's lags compared one by
    // one.
    while (pos < n - 1)
    {
        const auto start = pos;
        auto highest = start;
        auto highestValue = r[start];

        for (++pos; pos < n - 1 && ! (r[pos] <= 0.0f); ++pos)
        {
            if (r[pos] > highestValue)
            {
                highestValue = r[pos];
                highest = pos;
            }
        }

        if (isLocalMaximum (r, highest))
        {
            positions[count++] = highest;
        }
        else
        {
            int current = -1;

            for (int lag = start; lag < pos; ++lag)
                if (isLocalMaximum (r, lag) && (current < 0 || r[lag] > r[current]))
                    current = lag;

            if (current >= 0)
                positions[count++] = current;
        }

        while (pos < n - 1 && r[pos] <= 0.0f)
            ++pos;
    }

    return count;
}

float PitchDetector::periodFromPeaks (const float* r,
                                      const int* positions,
                                      int count,
                                      float* estimateX,
                                      float* estimateY) noexcept
{
    auto highest = std::numeric_limits<float>::lowest();
    int estimates = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto t = positions[i];
        highest = std::max (highest, r[t]);

        if (r[t] > peakThreshold)
        {
            const auto a = r[t - 1];
            const auto b = r[t];
            const auto c = r[t + 1];
            const auto d = a + c - 2.0f * b;

            auto x = (float) t;
            auto y = b;

            if (d != 0.0f)
            {
                x = (float) t + (a - c) / (2.0f * d);
                y = b - (a - c) * (a - c) / (8.0f * d);
            }

            estimateX[estimates] = x;
            estimateY[estimates] = y;
            ++estimates;
            highest = std::max (highest, y);
        }
    }

    if (estimates == 0)
        return -1.0f;

    const auto cutoff = (float) ((double) highest * keyMaximumFactor);

    for (int i = 0; i < estimates; ++i)
        if (estimateY[i] >= cutoff)
            return estimateX[i];

    return 0.0f;
}
