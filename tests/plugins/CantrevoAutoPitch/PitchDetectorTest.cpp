#include "PitchDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr int lags = PitchDetector::fftSize;

// An autocorrelation that is -0.1 everywhere except at the given lags.
std::vector<float> correlationWith (std::initializer_list<std::pair<int, float>> values)
{
    std::vector<float> r ((size_t) lags, -0.1f);

    for (const auto& [lag, value] : values)
        r[(size_t) lag] = value;

    return r;
}

std::vector<int> peaksOf (const std::vector<float>& r)
{
    std::vector<int> positions ((size_t) lags);
    positions.resize ((size_t) PitchDetector::pickPeaks (r.data(), lags, positions.data()));
    return positions;
}

float periodOf (const std::vector<float>& r)
{
    const auto positions = peaksOf (r);
    std::vector<float> x (positions.size()), y (positions.size());
    return PitchDetector::periodFromPeaks (r.data(), positions.data(), (int) positions.size(), x.data(), y.data());
}
} // namespace

TEST (CantrevoPitchDetector, highestMaximumOfEachPositiveRegion)
{
    // Lobe at 0..2; one region with two maxima (the higher wins), one with
    // two equal maxima (the earlier wins), one region running to the end.
    const auto r = correlationWith ({ { 0, 5.0f }, { 1, 4.0f }, { 2, 1.0f },
                                      { 100, 0.5f }, { 101, 0.7f }, { 102, 0.5f }, { 103, 0.9f }, { 104, 0.4f },
                                      { 300, 0.2f }, { 301, 0.6f }, { 302, 0.2f }, { 303, 0.6f }, { 304, 0.2f } });
    EXPECT_EQ (peaksOf (r), (std::vector<int> { 103, 301 }));

    auto tail = r;
    for (int lag = 2000; lag < lags; ++lag)
        tail[(size_t) lag] = (float) (lag - 1999);
    // The last lag is never a candidate: the search stops before it.
    tail[(size_t) lags - 2] = 100.0f;
    EXPECT_EQ (peaksOf (tail), (std::vector<int> { 103, 301, lags - 2 }));
}

TEST (CantrevoPitchDetector, lobeSkipStopsAtLag682)
{
    // Positive from lag 0 to 700 with maxima at 600 (inside the skipped
    // stretch) and 690: the search starts at 682 and finds only 690.
    std::vector<float> r ((size_t) lags, -0.1f);

    for (int lag = 0; lag <= 700; ++lag)
        r[(size_t) lag] = 1.0f;

    r[600] = 3.0f;
    r[690] = 2.0f;

    EXPECT_EQ (peaksOf (r), (std::vector<int> { 690 }));
}

TEST (CantrevoPitchDetector, firstPeakWithin93PercentOfTheHighestGivesThePeriod)
{
    // Symmetric neighbours: each parabola peaks at its lag with its height.
    const auto peaks = [] (float first, float second) {
        return correlationWith ({ { 0, 5.0f }, { 99, 0.1f }, { 100, first }, { 101, 0.1f },
                                  { 199, 0.1f }, { 200, second }, { 201, 0.1f } });
    };

    EXPECT_FLOAT_EQ (periodOf (peaks (0.94f, 1.0f)), 100.0f);
    EXPECT_FLOAT_EQ (periodOf (peaks (0.92f, 1.0f)), 200.0f);
    EXPECT_FLOAT_EQ (periodOf (peaks (0.4f, 0.45f)), -1.0f) << "no peak above 0.5";

    // An uneven parabola moves the period between the lags:
    // x = 100 + (a - c) / (2 (a + c - 2b)) = 100 + -0.4 / -2.4.
    const auto uneven = correlationWith ({ { 0, 5.0f }, { 99, 0.2f }, { 100, 1.0f }, { 101, 0.6f } });
    EXPECT_NEAR (periodOf (uneven), 100.0f + 1.0f / 6.0f, 1.0e-4f);
}

// The cutoff counts the refined heights: two peaks of equal height 1.0, the
// second refined to x = 200 + 0.8 / -2 = 199.6, y = 1.0 - 0.64 / -8 = 1.08,
// whose cutoff 1.0044 leaves the first one out.
TEST (CantrevoPitchDetector, refinedHeightsRaiseTheCutoff)
{
    const auto r = correlationWith ({ { 0, 5.0f }, { 99, 0.1f }, { 100, 1.0f }, { 101, 0.1f },
                                      { 199, 0.9f }, { 200, 1.0f }, { 201, 0.1f } });
    EXPECT_NEAR (periodOf (r), 199.6f, 1.0e-4f);
}

namespace
{
// The peak search lag by lag, as its rules read: skip the lobe at lag 0, then
// in every positive region keep the highest local maximum, the first on
// equal heights.
std::vector<int> peaksLagByLag (const std::vector<float>& r)
{
    const auto n = (int) r.size();
    const auto* v = r.data();
    std::vector<int> positions;
    int pos = 0;

    while (pos < (n - 1) / 3 && v[pos] > 0.0f)
        ++pos;

    while (pos < n - 1 && v[pos] <= 0.0f)
        ++pos;

    if (pos == 0)
        pos = 1;

    int cur = -1;

    while (pos < n - 1)
    {
        if (v[pos] > v[pos - 1] && v[pos] >= v[pos + 1] && (cur == -1 || v[pos] > v[cur]))
            cur = pos;

        ++pos;

        if (pos < n - 1 && v[pos] <= 0.0f)
        {
            if (cur != -1)
            {
                positions.push_back (cur);
                cur = -1;
            }

            while (pos < n - 1 && v[pos] <= 0.0f)
                ++pos;
        }
    }

    if (cur != -1)
        positions.push_back (cur);

    return positions;
}
} // namespace

// Correlation-like curves with noise, coarse values full of plateaus and
// equal maxima, a lobe longer than the skip, zeros, NaNs and infinities,
// and very short inputs: the same peaks as the lag-by-lag search.
TEST (CantrevoPitchDetector, peakSearchMatchesTheLagByLagSearch)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    for (int trial = 0; trial < 4000; ++trial)
    {
        const auto kind = trial % 8;
        const auto n = kind == 7 ? 1 + trial % 9 : lags;
        const auto period = 3.0f + 200.0f * (uniform (random) + 1.0f);
        std::vector<float> r ((size_t) n);

        for (int k = 0; k < n; ++k)
        {
            auto value = (1.0f - (float) k / (float) n) * std::cos (6.2831855f * (float) k / period)
                         + 0.2f * (float) (kind % 3) * uniform (random);

            if (kind == 3)
                value = std::round (4.0f * value) / 4.0f;

            if (kind == 4)
                value = k < 900 ? 1.0f + std::round (uniform (random)) : value;

            r[(size_t) k] = value;
        }

        if (kind == 5 || kind == 6)
        {
            for (int bad = 0; bad < 1 + trial % 5; ++bad)
            {
                const auto at = (size_t) (random() % (unsigned) n);
                r[at] = kind == 5 ? nan : (bad % 2 == 0 ? inf : -inf);
            }
        }

        std::vector<int> positions ((size_t) n + 1);
        positions.resize ((size_t) PitchDetector::pickPeaks (r.data(), n, positions.data()));
        ASSERT_EQ (positions, peaksLagByLag (r)) << "trial " << trial;
    }
}
