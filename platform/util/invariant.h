#pragma once
// A broken invariant is a fault in the program, not in its input (content, a scenario line, a
// file): nothing can recover from it, and going on would run on corrupt state. ZT_ASSERT says what
// broke and where and stops, in release builds too. Input faults are Outcomes (engine/outcome.h).
#include <cstdio>
#include <cstdlib>

namespace zt {

[[noreturn]] inline void brokenInvariant(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, what);
    std::abort();
}

}  // namespace zt

#define ZT_ASSERT(condition, what) \
    ((condition) ? static_cast<void>(0) : ::zt::brokenInvariant(what, __FILE__, __LINE__))
