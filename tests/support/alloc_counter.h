#pragma once
// Counts calls of the global operator new, which tests/support/alloc_counter.cpp replaces for
// the binaries that link it (the unit tests and the frame benchmark).
namespace zt::test {
long allocationCount();
}
