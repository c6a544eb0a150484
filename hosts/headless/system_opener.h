#pragma once
// Hands web addresses to the desktop's opener program. The address travels as one argument
// of a directly spawned process, never through a shell.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/services/opener.h"

namespace zt {

class SystemOpener : public UrlOpener {
public:
    // `program` is looked up on PATH unless it contains a slash.
    explicit SystemOpener(std::string program = "xdg-open");
    // Does not wait: an opener still running then is left to be reaped when the game exits.
    ~SystemOpener() override;

    bool open(const std::string& url) override;

    // Collects openers that have exited; open() does this too, so none linger as zombies.
    void reap();
    std::size_t runningOpeners() const { return children_.size(); }

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace zt
