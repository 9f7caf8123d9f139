#include "RealFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr std::size_t points = 2048;
constexpr std::size_t bins = points / 2 + 1;
} // namespace

TEST (CantrevoRealFFT, inverseOfForwardGivesTheSamplesBack)
{
    RealFFT transform;
    transform.init (points);

    std::mt19937 random (3);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> x (points), re (bins), im (bins), back (points);

    for (auto& sample : x)
        sample = uniform (random);

    transform.fft (x.data(), re.data(), im.data());
    transform.ifft (back.data(), re.data(), im.data());

    for (std::size_t j = 0; j < points; ++j)
        ASSERT_NEAR (back[j], x[j], 1.0e-5f) << "sample " << j;
}

// A cosine of amplitude 1 at bin 3 and a sine of amplitude 0.5 at bin 10:
// N / 2 in the real part of bin 3, -N / 4 in the imaginary part of bin 10,
// nothing anywhere else.
TEST (CantrevoRealFFT, knownSpectrum)
{
    RealFFT transform;
    transform.init (points);
    transform.init (points); // the same size again keeps the plans

    std::vector<float> x (points), re (bins), im (bins);
    const auto twoPi = 2.0 * 3.14159265358979323846;

    for (std::size_t j = 0; j < points; ++j)
        x[j] = (float) (std::cos (twoPi * 3.0 * (double) j / points) + 0.5 * std::sin (twoPi * 10.0 * (double) j / points));

    transform.fft (x.data(), re.data(), im.data());

    for (std::size_t k = 0; k < bins; ++k)
    {
        const auto expectedRe = k == 3 ? (float) points / 2.0f : 0.0f;
        const auto expectedIm = k == 10 ? -(float) points / 4.0f : 0.0f;
        ASSERT_NEAR (re[k], expectedRe, 2.0e-3f) << "bin " << k;
        ASSERT_NEAR (im[k], expectedIm, 2.0e-3f) << "bin " << k;
    }
}
