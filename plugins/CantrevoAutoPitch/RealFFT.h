#pragma once

#include <cstddef>
#include <memory>

// Real forward and inverse FFT of a power-of-two size, backed by FFTW's
// single-precision transforms.
//
// init plans the transforms; planning allocates and is not real-time safe, so
// call it before the audio thread runs. A later init with the same size keeps
// the plans and does nothing, which makes it safe to repeat anywhere.
// fft and ifft are real-time safe once a size is planned.
class RealFFT
{
public:
    RealFFT();
    ~RealFFT();

    void init (std::size_t size);

    std::size_t getSize() const noexcept { return size; }

    // X[k] = sum over j of x[j] e^(-2 pi i j k / N), k = 0 ... N / 2: the real
    // parts go to re, the imaginary parts to im (N / 2 + 1 values each).
    void fft (const float* input, float* re, float* im) noexcept;

    // The exact inverse of fft, 1 / N included: N real samples from the
    // N / 2 + 1 bins of a real signal.
    void ifft (float* output, const float* re, const float* im) noexcept;

    // The circular autocorrelation of `count` samples followed by zeros up
    // to the size: fft, each bin times its conjugate (re x re + im x im, no
    // imaginary part), ifft. The same values as those three steps in turn,
    // without the copies of the spectrum in between. Real-time safe once a
    // size is planned.
    void autocorrelate (const float* input, std::size_t count, float* output) noexcept;

private:
    struct Plans;
    std::unique_ptr<Plans> plans;
    std::size_t size = 0;

    RealFFT (const RealFFT&) = delete;
    RealFFT& operator= (const RealFFT&) = delete;
};
