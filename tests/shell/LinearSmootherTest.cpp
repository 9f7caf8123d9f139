/*
 * Tests LinearSmoother: a ramp in a set number of steps that keeps its target when a new one is
 * within rounding, restarts from the current value for another target, and jumps when no ramp
 * length was set.
 */
#include <shell/LinearSmoother.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (LinearSmoother, targetWithinRoundingKeepsTheRamp)
{
    tarnwell::LinearSmoother<float> smoother;
    // Four steps from 0 to 8, so each step adds 2.
    smoother.reset (4);
    smoother.setTargetValue (8.0f);
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 2.0f);

    // One float above 8 counts as the same target: the ramp goes on to 4.
    smoother.setTargetValue (std::nextafter (8.0f, 9.0f));
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 4.0f);
    EXPECT_FLOAT_EQ (smoother.getTargetValue(), 8.0f);
}

TEST (LinearSmoother, anotherTargetRestartsTheRampFromTheCurrentValue)
{
    tarnwell::LinearSmoother<float> smoother;
    smoother.reset (4);
    smoother.setTargetValue (8.0f);
    smoother.getNextValue();

    smoother.setTargetValue (2.0f); // from 2: already there, a step of 0
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 2.0f);
    EXPECT_EQ (smoother.getTargetValue(), 2.0f);

    // From 2 to -6 in four steps is -2 a step.
    smoother.setTargetValue (-6.0f);
    EXPECT_FLOAT_EQ (smoother.getNextValue(), 0.0f);
}

TEST (LinearSmoother, withoutARampTheValueJumps)
{
    tarnwell::LinearSmoother<double> smoother;
    smoother.setTargetValue (0.25);
    EXPECT_DOUBLE_EQ (smoother.getCurrentValue(), 0.25);
    // No reset was called, so each target is taken at once.
    smoother.setTargetValue (0.0); // zero to zero and tiny values compare as equal
    smoother.setTargetValue (1.0e-320);
    EXPECT_EQ (smoother.getTargetValue(), 0.0);
}
} // namespace
