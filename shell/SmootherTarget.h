#pragma once

#include <atomic>

namespace tarnwell
{
// A smoother's target, set on whichever thread changes the parameter and
// taken over by the audio thread, which alone touches the smoother itself:
// it calls applyTo before it steps the smoother. Setting a target restarts
// the ramp from the smoother's current value, as juce::SmoothedValue does.
// Targets set in one block reach the smoother together; the last one wins.
class SmootherTarget
{
public:
    void set (float newTarget) noexcept
    {
        target.store (newTarget, std::memory_order_relaxed);
        pending.store (true, std::memory_order_release);
    }

    float get() const noexcept { return target.load (std::memory_order_relaxed); }

    // audio thread (or prepareToPlay): no allocation, no lock
    template <typename Smoother>
    void applyTo (Smoother& smoother) noexcept
    {
        if (pending.exchange (false, std::memory_order_acquire))
            smoother.setTargetValue (target.load (std::memory_order_relaxed));
    }

private:
    std::atomic<float> target { 0.0f };
    std::atomic<bool> pending { false };
};
} // namespace tarnwell
