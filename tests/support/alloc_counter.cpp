/*
 * Replaces the global operator new and delete with malloc and free, counting the calls of new in
 * an atomic for allocationCount.
 */
#include "tests/support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

long zt::test::allocationCount() { return gAllocations.load(); }

void* operator new(std::size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would look like a failure, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
