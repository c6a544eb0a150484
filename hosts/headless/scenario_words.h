#pragma once
// Writing a word of the scenario format (docs/scenarios.md): a double-quoted string, with `"` and
// `\` escaped and a new line written `\n`, which the runner reads back as the same text. For the tools that write
// scenarios (the explorer, the kill check).
#include <string>

namespace zt {

inline std::string scenarioQuoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace zt
