#include "platform/util/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zt::fmt {
namespace {

// Rounded to a whole number, half away from zero; false when it cannot be shown.
bool rounded(double value, long long& out) {
    if (!std::isfinite(value)) return false;
    double r = std::round(value);
    if (r >= 9.2e18 || r <= -9.2e18) return false;
    out = static_cast<long long>(r);
    return true;
}

// Appends the sign of a rounded value and writes its digits to `buf`; their count, or -1 when
// the value cannot be shown.
long signAndDigits(std::string& out, double value, char (&buf)[24]) {
    long long v;
    if (!rounded(value, v)) return -1;
    if (v < 0) out.push_back('-');
    unsigned long long mag = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return std::to_chars(buf, buf + sizeof buf, mag).ptr - buf;
}

}  // namespace

void appendInt(std::string& out, long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendWhole(std::string& out, double value, int minDigits) {
    char buf[24];
    long n = signAndDigits(out, value, buf);
    if (n < 0) return;
    for (long pad = minDigits - n; pad > 0; --pad) out.push_back('0');
    out.append(buf, static_cast<size_t>(n));
}

void appendN0(std::string& out, double value) {
    char buf[24];
    long n = signAndDigits(out, value, buf);
    for (long i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(buf[i]);
    }
}

void appendFloor(std::string& out, double value) {
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18) return;
    appendInt(out, static_cast<long long>(std::floor(value)));
}

void appendGeneral(std::string& out, double value) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%.15g", value);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
}

}  // namespace zt::fmt
