// AllocationCounter: the per-thread switch, and the replaced operator new and
// delete and, without a sanitizer, malloc and its family, whose allocations count
// while the switch is on.
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under ASan or TSan the malloc family is left to the sanitizer's own allocator, so only operator
// new and delete are replaced, and each of them counts through note() in allocate.
#define CORVALE_SOAK_COUNT_MALLOC 0
#else
#define CORVALE_SOAK_COUNT_MALLOC 1
#endif

namespace corvale::soak {
namespace {

// Per thread: only allocations made on the thread that called begin() are counted, so main-thread
// work during a counted process call adds nothing.
thread_local bool tCounting = false;
// Shared by all threads and never reset; callers read it before and after and take the difference.
// Relaxed order is enough because a thread reads back its own increments.
std::atomic<uint64_t> gCount {0};

// Called before the allocation itself, so a request that then fails still counts.
inline void note()
{
    if (tCounting)
        gCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// Not nested: a single end() turns counting off however many begin() calls came before it.
void AllocationCounter::begin()
{
    tCounting = true;
}

void AllocationCounter::end()
{
    tCounting = false;
}

uint64_t AllocationCounter::count()
{
    return gCount.load(std::memory_order_relaxed);
}

bool AllocationCounter::countsMalloc()
{
    return CORVALE_SOAK_COUNT_MALLOC != 0;
}

} // namespace corvale::soak

using corvale::soak::note;

#if CORVALE_SOAK_COUNT_MALLOC
// glibc's own entry points, which the interposed functions forward to.
extern "C" {
// These are glibc's internal allocator entry points, which are always reachable even after malloc
// itself is replaced.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size)
{
    note();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    note();
    return __libc_calloc(count, size);
}

// Counted on every call, including growth, shrinking and a null p.
void* realloc(void* p, size_t size)
{
    note();
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

// aligned_alloc goes to the same memalign entry as memalign.
void* aligned_alloc(size_t alignment, size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

// The alignment must be a power of two and at least pointer size: on a 64-bit build 16 passes, 4
// is too small, and 12 fails because 12 & 11 is 8. Failures return the errno numbers and leave
// *out untouched.
int posix_memalign(void** out, size_t alignment, size_t size)
{
    note();
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

// Frees are not counted; only allocations matter.
void free(void* p)
{
    __libc_free(p);
}
}
#endif

namespace {

// Each allocation is counted exactly once: here when malloc is not replaced, otherwise inside the
// replaced malloc or posix_memalign.
void* allocate(std::size_t size, std::size_t alignment)
{
    if (!CORVALE_SOAK_COUNT_MALLOC)
        note(); // otherwise malloc counts it
    // A zero-byte new must still return a distinct non-null pointer, so 1 byte is asked for
    // instead.
    if (size == 0)
        size = 1;
    // Alignments up to max_align_t are already met by malloc; larger ones go through
    // posix_memalign.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    void* p = nullptr;
    return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

// Used by the throwing forms of new; the nothrow forms call allocate directly and return null on
// failure.
void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    // Inside process the plug-in must not allocate at all; the count says
    // whether it did, and the allocation itself still succeeds.
    void* p = allocate(size, alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

} // namespace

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

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

// Every form of new gets its memory from malloc or posix_memalign, so every form of delete
// releases it with free, whatever size or alignment it is given.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
