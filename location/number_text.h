#pragma once
// How the location displays print numbers, into a caller's buffer so a per-frame update never
// allocates once its text has grown to size.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace zt::numtext {

// The platform's general number format: at most 15 significant digits, no trailing zeros.
inline int general(char* buf, std::size_t size, double v) { return std::snprintf(buf, size, "%.15g", v); }

// Whole metres of a distance: narrowed to single precision, then rounded down.
inline int wholeMetres(char* buf, std::size_t size, double metres) {
    return std::snprintf(buf, size, "%.0f", static_cast<double>(std::floor(static_cast<float>(metres))));
}

// Sets `out` to the text in `buf` without giving up its capacity.
inline void assign(std::string& out, const char* buf, int n) {
    if (n < 0) n = 0;
    out.assign(buf, static_cast<std::size_t>(n));
}

}  // namespace zt::numtext
