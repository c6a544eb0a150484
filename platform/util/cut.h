#pragma once
// Outside text quoted in a message, cut to a sane length: at most `max` bytes, never inside a
// UTF-8 character, "... (N bytes)" added when something was cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace zt {

std::string cutText(std::string_view text, std::size_t max = 80);

}  // namespace zt
