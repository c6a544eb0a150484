#pragma once
// Text that enters the game from outside, judged the same way by every host: what a player types
// into an input field, what the camera decodes from a QR code. A field holds a bounded number of
// characters, whatever was pasted into it; a scanned code that no printed code could be (longer
// than a QR code holds, or with a control character such as NUL, which made the code match see
// another text than the camera read) is refused where it enters.
#include <cstddef>
#include <string>
#include <string_view>

namespace zt::entered {

// An answer is a word or a number; a name a few words.
inline constexpr std::size_t kFieldChars = 200;
// The most a QR code holds is 2,953 bytes (version 40 at error correction L).
inline constexpr std::size_t kCodeBytes = 2953;

// Whether the text holds a control character (U+0000 ... U+001F or U+007F).
bool hasControl(std::string_view text);
// The text a field keeps of what was typed: control characters dropped, cut after kFieldChars
// characters (never inside a UTF-8 sequence).
std::string fieldText(std::string_view typed);
// Whether a decoded payload may be handed to the game.
bool codeAccepted(std::string_view payload);

}  // namespace zt::entered
