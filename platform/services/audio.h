#pragma once
// Audio output. Sources are identified by the clip resource path they play.
#include <string>

namespace zt {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual void play(const std::string& sourceName, const std::string& clip, bool loop) = 0;
    virtual void stop(const std::string& sourceName, const std::string& clip) = 0;
};

}  // namespace zt
