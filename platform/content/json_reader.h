#pragma once
// Reads content JSON strictly: a regular file inside the content folder, at most kMaxBytes,
// nested at most kMaxDepth deep, no NUL byte, every number within double range and every key once
// per object.
// Anything else is refused with the file and the place in it named, the offending text cut short.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/outcome.h"

namespace zt::content {

inline constexpr size_t kMaxBytes = size_t{4} << 20;  // the largest shipped scene is ~170 KB
inline constexpr int kMaxDepth = 100;                 // lists and objects inside each other

// The document, or a fault naming the file. `rel` is relative to `dir` and is what messages show.
Outcome<nlohmann::json> readFile(const std::string& dir, const std::string& rel);
// The bytes of a regular file inside the content folder (no link out of it, never a pipe or a
// device): all of them, refused beyond `most`; or with `prefix` only its first `most`. A fault
// reads "REL: why". A folder whose files a host handed over (handed_files.h) is read from them.
Outcome<std::string> readBytes(const std::string& dir, const std::string& rel, size_t most, bool prefix);
// The same checks on text already in memory (tests, fuzzing); `shown` names it in messages.
Outcome<nlohmann::json> parse(std::string_view text, const std::string& shown);

}  // namespace zt::content
