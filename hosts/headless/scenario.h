#pragma once
// Scripted playthroughs: one command a line, run against the real content at a fixed
// 1/30 s per frame. See docs/scenarios.md for the commands.
#include <iosfwd>
#include <string>

namespace zt {

class ClassRegistry;
class ContentLibrary;
class Settings;

struct ScenarioOptions {
    bool verbose = false;         // also print every log line
    long maxSeconds = 4L * 3600;  // the cap on the game time one scenario plays in all
    std::string storePath;        // the preference store's file (kept); empty: a temporary one
    int ackFd = -1;               // when set, every preference write is reported there (acked_prefs.h)
};

// Runs the scenario text; prints a transcript to `out`. Returns 0 when every expectation held,
// 1 at the first failure or malformed line (reported with its line number).
int runScenario(const std::string& text, const std::string& fileName, const ClassRegistry& classes,
                const ContentLibrary& content, const Settings& settings, std::ostream& out,
                const ScenarioOptions& options = {});

}  // namespace zt
