#pragma once
// The camera QR scanner. Each decoded text is delivered once; after a delivery the
// scanner pauses until resumed.
#include <optional>
#include <string>

namespace zt {

class QrScanner {
public:
    virtual ~QrScanner() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void resume() = 0;
    virtual bool running() const = 0;
    // The next decoded text, if one arrived since the last call; then paused.
    virtual std::optional<std::string> take() = 0;
};

}  // namespace zt
