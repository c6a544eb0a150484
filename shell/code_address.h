#pragma once
// A code's sign carries the game's address with the code in it ("https://SITE/?code=rabbit1"),
// so a phone's own camera opens the game; the game's scanner reads that address as the bare code
// it holds. Anything else (a bare code, another address, a malformed query) is passed on as it
// was scanned, for the QR dispatch to compare with its listed codes.
#include <string>
#include <string_view>

namespace zt {

// The code in a sign's address, or `scanned` itself.
std::string codeOfScan(std::string_view scanned);

}  // namespace zt
