/*
 * Tests that a SmootherTarget holds a value set from any thread and passes it to a linear
 * juce::SmoothedValue only when applyTo is called. They also check how repeated and superseded
 * targets behave. Each test builds its own smoother and target.
 */
#include <shell/SmootherTarget.h>

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <thread>

namespace
{
using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

TEST (SmootherTarget, targetReachesTheSmootherOnlyWhenApplied)
{
    Smoother smoother;
    // Four steps: a ramp from 0 to 8 moves by 2 per sample, so the first getNextValue after
    // applying gives 2.
    smoother.reset (4);
    tarnwell::SmootherTarget target;

    target.set (8.0f);
    EXPECT_FLOAT_EQ (smoother.getTargetValue(), 0.0f);

    target.applyTo (smoother);
    EXPECT_FLOAT_EQ (smoother.getTargetValue(), 8.0f);
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 2.0f);
    EXPECT_FLOAT_EQ (target.get(), 8.0f);
}

TEST (SmootherTarget, applyingAgainDoesNotRestartTheRamp)
{
    Smoother smoother;
    smoother.reset (4);
    tarnwell::SmootherTarget target;
    target.set (8.0f);
    target.applyTo (smoother);
    smoother.getNextValue();

    // Applying the unchanged target, then setting the same 8 again, must leave the ramp one step
    // in, so the next value is 4 rather than a fresh first step of 2.
    target.applyTo (smoother);
    target.set (8.0f); // the same target again: the ramp goes on
    target.applyTo (smoother);
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 4.0f);
}

TEST (SmootherTarget, lastTargetOfABlockWins)
{
    Smoother smoother;
    // Two steps from 0 to the last target set, -6, give -3 then -6; the earlier 1 never reaches
    // the smoother.
    smoother.reset (2);
    tarnwell::SmootherTarget target;
    target.set (1.0f);
    target.set (-6.0f);
    target.applyTo (smoother);
    EXPECT_FLOAT_EQ (smoother.getNextValue(), -3.0f);
    EXPECT_FLOAT_EQ (smoother.getNextValue(), -6.0f);
}

// Run under ThreadSanitizer: setting from one thread while another applies
// and steps is free of data races, and the last target set arrives.
TEST (SmootherTarget, setFromAnotherThreadWhileStepping)
{
    Smoother smoother;
    smoother.reset (16);
    tarnwell::SmootherTarget target;

    std::thread setter ([&target] {
        // The setter's last write is 2000, so once it has joined, one more apply must carry
        // exactly that value.
        for (int i = 0; i <= 2000; ++i)
            target.set (static_cast<float> (i));
    });

    for (int block = 0; block < 2000; ++block)
    {
        target.applyTo (smoother);
        for (int i = 0; i < 8; ++i)
            smoother.getNextValue();
    }

    setter.join();
    target.applyTo (smoother);
    EXPECT_FLOAT_EQ (smoother.getTargetValue(), 2000.0f);
}
} // namespace
