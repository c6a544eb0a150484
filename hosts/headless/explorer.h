#pragma once
// The explorer: a headless player that plays the real content at random but sensibly, through
// the scenario runner, and checks the game's promises after every step (docs/explorer.md).
// On a broken promise it shrinks what it did to a short scenario that shows it.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zt {

class ClassRegistry;
class ContentLibrary;
class Settings;

struct ExploreOptions {
    uint64_t seed = 1;
    long steps = 0;      // stop after this many steps (0: no limit by steps)
    double minutes = 0;  // stop after this much wall time (0: no limit by time)
    // Faults already known and being mended: a violation whose signature starts with one of
    // these is reported as known and does not fail the run.
    std::vector<std::string> known;
    std::string foundDir;  // when set, each minimal scenario is also written there
    bool shrink = true;
    bool trace = false;  // print every line as it runs, with the scene
};

struct ExploreFigures {
    long steps = 0, kills = 0, restarts = 0, replays = 0;
    size_t scenes = 0, states = 0;
    double seconds = 0, gameSeconds = 0;
    int violations = 0, known = 0;
};

// Runs the explorer; prints progress, every violation with its minimal scenario, and the
// figures to `out`. Returns 0 when nothing but known faults was found, 1 otherwise.
int explore(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
            const ExploreOptions& options, std::ostream& out, ExploreFigures* figures = nullptr);

// Plays a scenario a line at a time with the explorer's checks after every line; prints each
// violation (once). Returns 0 when none was seen, 1 otherwise (or when a line fails).
int checkScenario(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
                  const std::string& text, const std::string& fileName, std::ostream& out);

// Known-fault signatures from a file: one a line, `#` comments and blank lines skipped.
std::vector<std::string> readKnownFaults(const std::string& text);

}  // namespace zt
