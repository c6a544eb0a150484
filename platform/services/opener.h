#pragma once
// Opens a web address in the system browser. Only http(s) addresses are ever opened.
#include <string>

namespace zt {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false when the address was refused (not http/https) or could not be handed on.
    virtual bool open(const std::string& url) = 0;
};

// True for an absolute http:// or https:// address with a host and no control characters.
bool isWebAddress(const std::string& url);

}  // namespace zt
