// Address and fix validation shared by every host, so each backend refuses the same inputs.
#include <cmath>
#include <cstddef>
#include <string_view>

#include "platform/services/location.h"
#include "platform/services/opener.h"

namespace zt {
namespace {

// Browsers and launchers accept far longer addresses, but nothing the game opens needs more,
// and a bound keeps a bad level file from handing a megabyte to a child process.
constexpr std::size_t kMaxAddressLength = 2048;

bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}

bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// authority = host[:port]. A user or password is refused (it would be sent along, and it hides
// the real host from a reader: "https://zoo.example@elsewhere/"), as is a wildcard, an empty
// host or a port outside 1..65535. tests/tables/setting_addresses.json holds the cases the
// site build judges the same way.
bool hasHost(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos || authority.find('*') != std::string_view::npos) return false;
    std::string_view host, rest;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
    }
    if (host.empty()) return false;
    if (rest.empty()) return true;
    if (rest.front() != ':') return false;
    rest.remove_prefix(1);
    if (rest.empty()) return true;  // "host:" is the default port
    if (rest.size() > 5 || !allDigits(rest)) return false;
    int port = 0;
    for (char c : rest) port = port * 10 + (c - '0');
    return port >= 1 && port <= 65535;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    if (url.empty() || url.size() > kMaxAddressLength) return false;
    // Spaces and control characters are how a header or a second argument gets smuggled in.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string_view rest(url);
    if (startsWithNoCase(rest, "https://"))
        rest.remove_prefix(8);
    else if (startsWithNoCase(rest, "http://"))
        rest.remove_prefix(7);
    else
        return false;
    return hasHost(rest.substr(0, rest.find_first_of("/?#")));
}

bool isValidFix(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0;
}

}  // namespace zt
