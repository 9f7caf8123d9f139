#include "RealFFT.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>

namespace
{
// FFTW's planner keeps global state: plans are made and destroyed one at a
// time across every instance in the process. Executing a plan needs no lock.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

struct RealFFT::Plans
{
    float* time = nullptr;
    fftwf_complex* bins = nullptr;
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;

    explicit Plans (std::size_t n)
    {
        const auto points = static_cast<int> (n);
        const std::lock_guard<std::mutex> lock (plannerMutex());
        time = fftwf_alloc_real (n);
        bins = fftwf_alloc_complex (n / 2 + 1);
        // Estimated plans do not depend on timing, so results are the same on
        // every run.
        forward = fftwf_plan_dft_r2c_1d (points, time, bins, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d (points, bins, time, FFTW_ESTIMATE);
    }

    ~Plans()
    {
        const std::lock_guard<std::mutex> lock (plannerMutex());
        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (inverse);
        fftwf_free (bins);
        fftwf_free (time);
    }
};

RealFFT::RealFFT() = default;

RealFFT::~RealFFT() = default;

void RealFFT::init (std::size_t newSize)
{
    if (newSize == size && plans != nullptr)
        return;

    plans.reset();
    size = 0;

    if (newSize < 2)
        return;

    plans = std::make_unique<Plans> (newSize);
    size = newSize;
}

void RealFFT::fft (const float* input, float* re, float* im) noexcept
{
    if (plans == nullptr)
        return;

    std::copy (input, input + size, plans->time);
    fftwf_execute (plans->forward);

    for (std::size_t k = 0; k <= size / 2; ++k)
    {
        re[k] = plans->bins[k][0];
        im[k] = plans->bins[k][1];
    }
}

void RealFFT::ifft (float* output, const float* re, const float* im) noexcept
{
    if (plans == nullptr)
        return;

    for (std::size_t k = 0; k <= size / 2; ++k)
    {
        plans->bins[k][0] = re[k];
        plans->bins[k][1] = im[k];
    }

    // The complex-to-real plan overwrites its input; the bins are copied in
    // above at every call.
    fftwf_execute (plans->inverse);

    const auto scale = 1.0f / static_cast<float> (size);

    for (std::size_t j = 0; j < size; ++j)
        output[j] = plans->time[j] * scale;
}

void RealFFT::autocorrelate (const float* input, std::size_t count, float* output) noexcept
{
    if (plans == nullptr)
        return;

    count = std::min (count, size);
    std::copy (input, input + count, plans->time);
    std::fill (plans->time + count, plans->time + size, 0.0f);
    fftwf_execute (plans->forward);

    for (std::size_t k = 0; k <= size / 2; ++k)
    {
        const auto re = plans->bins[k][0];
        const auto im = plans->bins[k][1];
        plans->bins[k][0] = re * re + im * im;
        plans->bins[k][1] = 0.0f;
    }

    fftwf_execute (plans->inverse);

    const auto scale = 1.0f / static_cast<float> (size);

    for (std::size_t j = 0; j < size; ++j)
        output[j] = plans->time[j] * scale;
}
