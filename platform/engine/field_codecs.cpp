#include "platform/engine/field_codecs.h"

#include <cstdlib>

namespace zt::codec {

std::string numberText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::string kindOf(const nlohmann::json& v) {
    if (v.is_string()) return "the string \"" + v.get<std::string>() + "\"";
    return std::string(v.type_name()) + " " + v.dump();
}

}  // namespace zt::codec
