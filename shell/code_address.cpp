/*
 * Takes a short code out of a scanned web address: after the scheme check the fragment is dropped,
 * then the query's pairs are tried from left to right. Where no usable code is found, the scan
 * comes back unchanged.
 */
#include "shell/code_address.h"

#include <cctype>

namespace zt {
namespace {

// `prefix` must be given in lower case, since only `s` is lowered before comparing.
bool startsNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// A code as the game lists them: letters and digits, short.
bool plainCode(std::string_view v) {
    if (v.empty() || v.size() > 32) return false;
    for (char c : v)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string codeOfScan(std::string_view scanned) {
    if (!startsNoCase(scanned, "https://") && !startsNoCase(scanned, "http://")) return std::string(scanned);
    std::string_view rest = scanned;
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    const size_t q = rest.find('?');
    if (q == std::string_view::npos) return std::string(scanned);
    std::string_view query = rest.substr(q + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // An unusable value does not end the search: "?code=&code=rabbit1" skips the empty first
        // pair and gives "rabbit1".
        if (pair.substr(0, 5) == "code=" && plainCode(pair.substr(5))) return std::string(pair.substr(5));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return std::string(scanned);
}

}  // namespace zt
