/*
 * Replaces every global operator new and delete with versions that take blocks from malloc or
 * posix_memalign and give them back with free, counting allocations and live blocks as they go. A
 * test arms failAt; each later allocation then passes through shouldFail, which counts the armed
 * value down and refuses the one that takes it from 1 to 0, and can latch so that every later one
 * is refused until disarm. Throwing forms turn a refusal into std::bad_alloc and nothrow forms
 * answer null. Between logReleases and releases, delete also records up to 256 released addresses
 * in order.
 */
#include "failing_allocator.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace failing_allocator {
namespace {

// Armed by failAt and counted down by shouldFail. With failAt(3), the first two allocations take
// it to 2 and 1, and the third takes it to 0 and is refused.
std::atomic<long> gCountdown {0}; ///< allocations left before the one that fails; 0: off
std::atomic<bool> gFailAfter {false};
std::atomic<bool> gFailing {false}; ///< after the n-th, when every later one fails too
std::atomic<long> gFailures {0};
std::atomic<long> gLive {0};
std::atomic<long> gAllocations {0};
constexpr int kLoggedReleases = 256;
std::atomic<bool> gLogging {false};
std::atomic<int> gLogged {0};
const void* gReleased[kLoggedReleases] = {};

// The compare-exchange loop lets concurrent allocations each take a distinct value. A thread that
// loses the race reloads `left` and tries again, so exactly one of them sees the value 1.
bool shouldFail()
{
    if (gFailing.load())
        return true;
    long left = gCountdown.load();
    while (left > 0)
    {
        if (gCountdown.compare_exchange_weak(left, left - 1))
        {
            // `left` still holds the value from before the decrement, so only the step from 1 to 0
            // fails.
            if (left != 1)
                return false;
            if (gFailAfter.load())
                gFailing.store(true);
            return true;
        }
    }
    return false;
}

void* allocate(std::size_t size, std::size_t alignment)
{
    // A refused allocation counts only in gFailures, never in gLive or gAllocations.
    if (shouldFail())
    {
        gFailures.fetch_add(1);
        return nullptr;
    }
    // A request of 0 bytes still gets a real block, so a null from malloc always means a real
    // failure.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    // malloc already meets alignments up to max_align_t; only larger ones need posix_memalign.
    if (alignment <= alignof(std::max_align_t))
        p = std::malloc(size);
    else if (posix_memalign(&p, alignment, size) != 0)
        p = nullptr;
    if (p != nullptr)
    {
        gLive.fetch_add(1);
        gAllocations.fetch_add(1);
    }
    return p;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* p = allocate(size, alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void release(void* p)
{
    // Deleting null changes neither the live count nor the log.
    if (p == nullptr)
        return;
    gLive.fetch_sub(1);
    if (gLogging.load())
    {
        // fetch_add gives each release its own slot. Past 256 the counter keeps rising but nothing
        // more is stored, which is why releases() clamps it.
        const int at = gLogged.fetch_add(1);
        if (at < kLoggedReleases)
            gReleased[at] = p;
    }
    // free takes blocks from either malloc or posix_memalign.
    std::free(p);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

} // namespace

void failAt(long n, bool andAfter)
{
    // Clears any earlier latch before rearming. A negative n is stored as 0, which turns failing
    // off.
    gFailing.store(false);
    gFailAfter.store(andAfter);
    gFailures.store(0);
    gCountdown.store(n > 0 ? n : 0);
}

void disarm()
{
    // Leaves gFailures as it is, so failures() still reports what the last run refused.
    gCountdown.store(0);
    gFailing.store(false);
}

long failures()
{
    return gFailures.load();
}

long allocations()
{
    return gAllocations.load();
}

long live()
{
    return gLive.load();
}

void logReleases()
{
    gLogged.store(0);
    gLogging.store(true);
}

std::vector<const void*> releases()
{
    // Logging stops first, so deletes after this call cannot change the log.
    gLogging.store(false);
    const int count = std::min(gLogged.load(), kLoggedReleases);
    return std::vector<const void*>(gReleased, gReleased + count);
}

} // namespace failing_allocator

using failing_allocator::allocate;
using failing_allocator::allocateOrThrow;
using failing_allocator::kPlain;
using failing_allocator::release;

// The plain forms ask for the default alignment, so they always go through malloc.
void* operator new(std::size_t size)
{
    return allocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, kPlain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, kPlain);
}
// std::align_val_t carries the alignment; any value above max_align_t goes to posix_memalign.
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(a));
}

// Every delete form ends in release. The size and alignment it is given are ignored because free
// needs neither.
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}
