/*
 * Shortens quoted text, moving the cut back to the start of a character it would split.
 */
#include "platform/util/cut.h"

namespace zt {

std::string cutText(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // With max 4 and a two-byte character at bytes 3 and 4, n steps back to 3.
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace zt
