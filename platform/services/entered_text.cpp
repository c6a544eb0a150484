/*
 * Scans bytes without validating UTF-8: typed text is trimmed to fit, a scanned payload is taken
 * or refused whole.
 */
#include "platform/services/entered_text.h"

namespace zt::entered {

bool hasControl(std::string_view text) {
    // Unsigned, since a signed char would make UTF-8 bytes from 0x80 up negative, hence below
    // 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

std::string fieldText(std::string_view typed) {
    std::string out;
    out.reserve(typed.size() < kFieldChars * 4 ? typed.size() : kFieldChars * 4);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto c = static_cast<unsigned char>(typed[i]);
        if (c < 0x20 || c == 0x7f) continue;
        // A character starts at every byte that is not a continuation byte (10xxxxxx).
        if ((c & 0xC0) != 0x80 && chars++ == kFieldChars) break;
        // Continuation bytes of the 200th character still get here; only the start of a 201st ends
        // the loop.
        out += static_cast<char>(c);
    }
    return out;
}

bool codeAccepted(std::string_view payload) { return payload.size() <= kCodeBytes && !hasControl(payload); }

}  // namespace zt::entered
