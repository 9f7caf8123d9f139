/*
 * Counts heap allocations per thread for AllocationGuard. Each guard raises a thread-local depth
 * and remembers the thread's running count. While the depth is above zero, every replaced
 * allocation function adds one, and count() returns the growth since that guard began. With
 * TARNWELL_REPLACE_ALLOCATORS set, the C allocation functions and every global new and delete form
 * become thin wrappers over the C library's __libc_ entry points. Otherwise nothing is counted and
 * isActive reports false.
 */
#include "support/AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int guardDepth = 0;
// Never reset: each guard keeps its own start, so an inner guard counts only its own span while an
// outer one includes it.
thread_local std::size_t allocationsWhileGuarded = 0;

inline void noteAllocation() noexcept
{
    if (guardDepth > 0)
        ++allocationsWhileGuarded;
}
} // namespace

namespace tarnwell::test
{
AllocationGuard::AllocationGuard() noexcept : startCount (allocationsWhileGuarded) { ++guardDepth; }
AllocationGuard::~AllocationGuard() noexcept { --guardDepth; }
std::size_t AllocationGuard::count() const noexcept { return allocationsWhileGuarded - startCount; }

bool AllocationGuard::isActive() noexcept
{
#if TARNWELL_REPLACE_ALLOCATORS
    return true;
#else
    return false;
#endif
}
} // namespace tarnwell::test

#if TARNWELL_REPLACE_ALLOCATORS

extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

// Forwards to __libc_malloc rather than malloc, so each request is counted once and the wrapper
// does not call itself.
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12;
}

// Releases are not counted; only acquiring memory is.
void free (void* pointer)
{
    __libc_free (pointer);
}
}

namespace
{
void* allocateOrThrow (std::size_t size)
{
    noteAllocation();

    // A zero-byte request becomes one byte, so new still returns a distinct non-null pointer; a
    // null result turns into std::bad_alloc, as throwing operator new requires.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();

    if (auto* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }

void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }

#endif
