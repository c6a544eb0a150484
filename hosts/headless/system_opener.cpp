#include "hosts/headless/system_opener.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <utility>

extern char** environ;

namespace zt {

SystemOpener::SystemOpener(std::string program) : program_(std::move(program)) {}

SystemOpener::~SystemOpener() { reap(); }

void SystemOpener::reap() {
    const auto finished = [](pid_t pid) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    };
    children_.erase(std::remove_if(children_.begin(), children_.end(), finished), children_.end());
}

bool SystemOpener::open(const std::string& url) {
    reap();
    if (!isWebAddress(url)) return false;

    std::string program = program_, address = url;  // posix_spawn wants mutable argv strings
    char* argv[] = {program.data(), address.data(), nullptr};

    // The opener must not read the game's terminal, nor inherit a blocked mask or an ignored
    // SIGPIPE from the game; either can make a browser launcher misbehave.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return false;
    children_.push_back(pid);
    return true;
}

}  // namespace zt
