#pragma once

// The two stateless shapers of the saturation path. They live in the
// plug-in's own namespace: the bit-crusher has a unit of the same name.
namespace rumbleth
{
// tanh above zero; below zero a harder sinh-into-tanh curve with a sine
// ripple of up to 0.2 |y|, which can reach past -1.
float asymmetricSaturate (float y) noexcept;

// An odd rational approximation of tanh, computed in double, whose
// magnitude never exceeds 1.
float rationalTanh (double u) noexcept;
} // namespace rumbleth
