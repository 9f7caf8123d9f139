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

// The autocorrelation in one call gives the values of fft, the power
// spectrum and ifft in turn, to the bit, for any count of samples.
TEST (CantrevoRealFFT, autocorrelateIsTheThreeStepsInTurn)
{
    RealFFT transform;
    transform.init (points);

    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    for (const std::size_t count : { points / 2, points, std::size_t (1), std::size_t (700) })
    {
        std::vector<float> x (points, 0.0f), re (bins), im (bins), expected (points), actual (points);

        for (std::size_t j = 0; j < count; ++j)
            x[j] = uniform (random);

        transform.fft (x.data(), re.data(), im.data());

        for (std::size_t k = 0; k < bins; ++k)
        {
            re[k] = re[k] * re[k] + im[k] * im[k];
            im[k] = 0.0f;
        }

        transform.ifft (expected.data(), re.data(), im.data());

        // Whatever the output held before, and with the transform's buffers
        // left dirty by the steps above.
        std::fill (actual.begin(), actual.end(), 7.0f);
        transform.autocorrelate (x.data(), count, actual.data());

        for (std::size_t j = 0; j < points; ++j)
            ASSERT_EQ (actual[j], expected[j]) << count << " samples, lag " << j;
    }
}
