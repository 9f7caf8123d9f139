#pragma once

#include <cmath>

// The two stateless shapers of the saturation path. They live in the
// plug-in's own namespace: the bit-crusher has a unit of the same name.
// Inline, so that the processor's loops see through them.
namespace rumbleth
{
// tanh above zero; below zero a harder sinh-into-tanh curve with a sine
// ripple of up to 0.2 |y|, which can reach past -1.
inline float asymmetricSaturate (float y) noexcept
{
    if (y >= 0.0f)
        return std::tanh (y);

    // The curve and the ripple in single precision, their sum in double.
    const auto curve = static_cast<double> (std::tanh (std::sinh (y)));
    const auto ripple = (static_cast<double> (y) * -0.2) * static_cast<double> (std::sin (y * 3.1415927f));
    return static_cast<float> (curve + ripple);
}

// An odd rational approximation of tanh, computed in double, whose
// magnitude never exceeds 1.
inline float rationalTanh (double u) noexcept
{
    const auto a = std::abs (u);
    const auto n = u * u;
    const auto d = (0.36483285408241 * n) * n + (((a + 1.0) + n) + (0.66422417311781 * n) * a);
    const auto r = static_cast<float> (1.0 - 1.0 / d);
    return u >= 0.0 ? r : -r;
}
} // namespace rumbleth
