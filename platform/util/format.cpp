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

}  // namespace

void appendInt(std::string& out, long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendWhole(std::string& out, double value, int minDigits) {
    long long v;
    if (!rounded(value, v)) return;
    if (v < 0) out.push_back('-');
    unsigned long long mag = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, mag);
    for (long pad = minDigits - (res.ptr - buf); pad > 0; --pad) out.push_back('0');
    out.append(buf, res.ptr);
}

void appendN0(std::string& out, double value) {
    long long v;
    if (!rounded(value, v)) return;
    if (v < 0) out.push_back('-');
    unsigned long long mag = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, mag);
    long n = res.ptr - buf;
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
