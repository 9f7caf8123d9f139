#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tarnwell::test
{
// A sample's bit pattern, for comparisons to the bit: -0 and +0 differ, and
// a NaN matches only the same NaN.
inline std::uint32_t bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// The same bits, except that any NaN matches any NaN: which of two NaNs an
// operation passes on depends on the order the compiler gives its operands.
inline bool sameSample (float a, float b) noexcept
{
    return std::isnan (a) ? std::isnan (b) : bitsOf (a) == bitsOf (b);
}
} // namespace tarnwell::test
