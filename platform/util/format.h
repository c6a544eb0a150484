#pragma once
// Number formatting for texts that change every frame. Each helper appends to a string the
// caller keeps, so steady-state use reuses its capacity and allocates nothing.
//   appendWhole(out, 4.6, 1)  -> "5"     (the "0" pattern: rounded, at least one digit)
//   appendWhole(out, 7, 2)    -> "07"    (the "00" pattern)
//   appendN0(out, 12345.5)    -> "12,346" (rounded, digits grouped by thousands)
//   appendInt(out, -42)       -> "-42"   (plain decimal)
//   appendFloor(out, 12.9)    -> "12"    (rounded down)
//   appendGeneral(out, 129.04035928440996) -> "129.04035928441" (at most 15 significant digits)
// Rounding is half away from zero; a value that rounds to zero never shows a minus sign;
// a value that is not finite appends nothing.
#include <string>

namespace zt::fmt {

void appendInt(std::string& out, long long value);
void appendWhole(std::string& out, double value, int minDigits);
void appendN0(std::string& out, double value);
void appendFloor(std::string& out, double value);
void appendGeneral(std::string& out, double value);

// Replaces `target` with `text` only when they differ (keeps the capacity).
inline void assignIfChanged(std::string& target, const std::string& text) {
    if (target != text) target.assign(text);
}

}  // namespace zt::fmt
