#pragma once

#include <cstddef>

namespace tarnwell::test
{
// Counts heap allocations made on the calling thread while it lives. Other
// threads (the message thread, a parameter thread) are not counted.
class AllocationGuard
{
public:
    AllocationGuard() noexcept;
    ~AllocationGuard() noexcept;

    std::size_t count() const noexcept;

    // False where the allocation functions are not replaced (sanitizer
    // builds, whose runtimes own them).
    static bool isActive() noexcept;

private:
    std::size_t startCount;
};
} // namespace tarnwell::test
