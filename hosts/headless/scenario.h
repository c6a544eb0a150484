#pragma once
// Scripted playthroughs: one command a line, run against the real content at a fixed
// 1/30 s per frame. See docs/scenarios.md for the commands.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/engine/outcome.h"

namespace zt {

class ClassRegistry;
class ContentLibrary;
class Engine;
class SqlitePrefs;
class Settings;

struct ScenarioOptions {
    bool verbose = false;         // also print every log line
    long maxSeconds = 4L * 3600;  // the cap on the game time one scenario plays in all
    std::string storePath;        // the preference store's file (kept); empty: a temporary one
    int ackFd = -1;               // when set, every preference write is reported there (acked_prefs.h)
    // Called after every frame a line runs (the explorer watches what shows between its lines).
    std::function<void(Engine&)> afterFrame;
};

// Runs the scenario text; prints a transcript to `out`. Returns 0 when every expectation held,
// 1 at the first failure or malformed line (reported with its line number).
int runScenario(const std::string& text, const std::string& fileName, const ClassRegistry& classes,
                const ContentLibrary& content, const Settings& settings, std::ostream& out,
                const ScenarioOptions& options = {});

// One running scenario, driven a line at a time (the explorer plays through it): the same
// commands and devices as a scenario file, with its own preference store.
class ScenarioSession {
public:
    ScenarioSession(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
                    std::ostream& out, const ScenarioOptions& options = {});
    ~ScenarioSession();
    ScenarioSession(const ScenarioSession&) = delete;
    ScenarioSession& operator=(const ScenarioSession&) = delete;

    // Runs one scenario line; a fault with the message when it is malformed, cannot be done (a
    // hidden control) or an expectation fails.
    Outcome<> run(const std::string& line);
    Engine* engine() const;      // null before `start`
    SqlitePrefs* prefs() const;  // null when the store could not be opened

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace zt
