#pragma once

namespace tarnwell
{
// Watches the samples that enter or leave a stage with memory (a filter, a
// delay line) during one block, so that the block's owner can clear the
// stage once an infinity or a NaN has got into it: left alone, such a value
// stays in a filter's state or a delay line for good.
//
// A finite sample times zero is exactly zero, an infinite or NaN one gives
// NaN, so one running sum tells; the question is asked once per block.
template <typename SampleType>
class NonFiniteWatch
{
public:
    // audio thread
    void watch (SampleType sample) noexcept { sum += sample * SampleType (0); }

    void watch (const SampleType* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            watch (samples[i]);
    }

    // Whether anything watched since the last call was infinite or NaN;
    // starts the next watch.
    bool sawNonFinite() noexcept
    {
        const auto seen = ! (sum == SampleType (0));
        sum = SampleType (0);
        return seen;
    }

private:
    SampleType sum = SampleType (0);
};
} // namespace tarnwell
