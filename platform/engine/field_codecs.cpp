/*
 * Checks content values and words the faults for the field codecs, and converts numbers to and
 * from text. The checks return a fault instead of throwing, and kindOf supplies the "got ..." part
 * of those messages. Nothing here keeps state, so the functions can be called in any order.
 */
#include "platform/engine/field_codecs.h"

#include <cstdlib>
#include <limits>

#include "platform/util/cut.h"

namespace zt::codec {

std::string numberText(double v) {
    // Whole values below 1e15 print in full, so 1000000 stays "1000000" and not "1e+06"; larger
    // ones fall to the nine-digit form and can lose digits.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    // Nine significant digits are enough for a float to survive the round trip; 0.1f gives
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Decimal only: [+-]digits[.digits][e[+-]digits] (also ".5" and "5."); no hex, no "inf" or
// "nan", nothing after the number.
bool parseNumber(std::string_view text, double& out) {
    size_t i = 0, n = text.size();
    auto digits = [&] {
        size_t from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t whole = digits(), frac = 0;
    if (i < n && text[i] == '.') {
        ++i;
        frac = digits();
    }
    // Needs a digit on either side of the point, which refuses "", "-" and ".".
    if (whole + frac == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n || n > 400) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // "1e999" passes the grammar but overflows to infinity, so it is refused here, after out was
    // written.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

Outcome<> textLength(const std::string& text) {
    if (text.size() <= kMaxTextBytes) return {};
    return fault("a text of " + std::to_string(text.size()) + " bytes, longer than the " +
                 std::to_string(kMaxTextBytes) + " a content text may hold: " + cutText(text));
}

Outcome<> onlyKeys(const nlohmann::json& object, std::initializer_list<const char*> known) {
    // Stops at the first unknown key. A list must not come here, since key() throws on its
    // iterators.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& k = it.key();
        bool ok = k == "comment";
        for (const char* want : known) ok = ok || k == want;
        if (ok) continue;
        std::string list;
        for (const char* want : known) list += (list.empty() ? "" : ", ") + std::string(want);
        return fault("unknown key '" + cutText(k) + "' (" + list + ")");
    }
    return {};
}

// Never the whole of a list or an object: a deep or long one is described, not printed.
std::string kindOf(const nlohmann::json& v) {
    if (v.is_string()) return "the string \"" + cutText(v.get_ref<const std::string&>()) + "\"";
    if (v.is_array()) return "a list of " + std::to_string(v.size());
    if (v.is_object()) return "an object of " + std::to_string(v.size()) + " fields";
    // Only null, booleans and numbers normally get here, so the dump is short: 3 gives "number 3".
    return std::string(v.type_name()) + " " + cutText(v.dump());
}

Outcome<float> toFloat(const nlohmann::json& v) {
    if (!v.is_number()) return fault("expected a number, got " + kindOf(v));
    double d = v.get<double>();
    // Tested before the cast, because narrowing a double beyond float's range, such as 1e39, is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return fault("the number " + cutText(v.dump()) + " is out of range");
    return static_cast<float>(d);
}

}  // namespace zt::codec
