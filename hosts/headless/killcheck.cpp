// The kill check: runs the station-course and Mission Mode playthroughs in the headless host,
// kills it (SIGKILL) at random moments, and after each kill checks that the preference store
// opens, that every write the game was told was saved is there, and that a game started again
// on the store sees the same progress.
//
//   zootrail-killcheck [--kills N] [--seed S] [--headless PATH] [SCENARIO...]
//
// Each write is reported by the host (--ack-fd, acked_prefs.h) as "try" before and "ack" after
// the store committed it; a write in flight at the kill may be either way, everything acked must
// be there. Prints the figures and exits 1 when a write was lost, a store did not open or the
// game did not resume.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/headless/scenario_words.h"
#include "hosts/headless/sqlite_prefs.h"
#include "platform/engine/outcome.h"

#ifndef ZT_SOURCE_DIR
#define ZT_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A stored value as the host reported it: kind "s", "i" or "f", and its value as JSON text.
struct Value {
    std::string kind, json;
    bool operator==(const Value& o) const { return kind == o.kind && json == o.json; }
};

// What the store must hold: the acknowledged value of each key, and the writes in flight (tried,
// not acknowledged) that may or may not have landed.
struct Model {
    std::map<std::string, Value> acked;
    std::vector<nlohmann::json> inFlight;
    long acks = 0;

    // The playthrough's own clear was acked: what the store holds from the run before is gone.
    bool cleared = false;

    void apply(const nlohmann::json& line) {
        const std::string op = line.value("op", ""), kind = line.value("kind", ""), key = line.value("key", "");
        if (op == "try") {
            inFlight.push_back(line);
            return;
        }
        // An ack or a failure ends the write in flight.
        if (!inFlight.empty()) inFlight.pop_back();
        if (op != "ack") return;
        ++acks;
        if (kind == "clear") {
            acked.clear();
            cleared = true;
        } else if (kind == "d")
            acked.erase(key);
        else
            acked[key] = {kind, line["value"].dump()};
    }
};

std::optional<Value> stored(const zt::SqlitePrefs& p, const std::string& key, const std::string& kind) {
    if (!p.hasKey(key)) return std::nullopt;
    if (kind == "s") return Value{kind, nlohmann::json(p.getString(key)).dump()};
    if (kind == "i") return Value{kind, nlohmann::json(p.getInt(key)).dump()};
    return Value{kind, nlohmann::json(p.getFloat(key)).dump()};
}

struct Run {
    bool killed = false;
    int exitCode = 0;
    std::string acks;  // the lines the host reported
    double seconds = 0;
};

// Runs the host on the scenario with the store; kills it after `killAfter` seconds if it is
// still running (never when negative).
zt::Outcome<Run> runHost(const std::string& headless, const std::string& scenario, const std::string& store,
                         double killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return zt::fault("pipe failed");
    const auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return zt::fault("fork failed");
    }
    if (pid == 0) {
        close(fds[0]);
        if (fds[1] != 3) {
            dup2(fds[1], 3);
            close(fds[1]);
        }
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(headless.c_str(), headless.c_str(), "play", scenario.c_str(), "--store", store.c_str(), "--ack-fd", "3",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Run r;
    char buf[65536];
    bool open = true;
    while (open) {
        double left = killAfter < 0 ? 1e9 : killAfter - std::chrono::duration<double>(Clock::now() - t0).count();
        if (killAfter >= 0 && left <= 0 && !r.killed) {
            kill(pid, SIGKILL);
            r.killed = true;
        }
        pollfd p{fds[0], POLLIN, 0};
        int ms = r.killed ? 1000 : static_cast<int>(std::min(left * 1000.0, 1000.0)) + 1;
        if (poll(&p, 1, ms) > 0) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                open = false;
            else
                r.acks.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Killed only when the signal ended it (it may have finished just before).
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

}  // namespace

static int check(int argc, char** argv) {
    long kills = 200;
    unsigned seed = 1;
    std::string headless = (fs::path(argv[0]).parent_path() / "zootrail-headless").string();
    std::vector<std::string> scenarios;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--kills" && i + 1 < argc)
            kills = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--headless" && i + 1 < argc)
            headless = argv[++i];
        else if (!a.empty() && a[0] != '-')
            scenarios.push_back(a);
        else {
            std::cerr << "usage: zootrail-killcheck [--kills N] [--seed S] [--headless PATH] [SCENARIO...]\n";
            return 2;
        }
    }
    if (kills < 1) kills = 1;
    if (scenarios.empty())
        scenarios = {ZT_SOURCE_DIR "/scenarios/stations.scenario",
                     ZT_SOURCE_DIR "/scenarios/mission_full_run.scenario"};

    char tmpl[] = "/tmp/zootrail-killcheck-XXXXXX";
    if (!mkdtemp(tmpl)) return std::perror("mkdtemp"), 1;
    const fs::path dir = tmpl;
    const std::string store = (dir / "prefs.db").string();
    const std::string resume = (dir / "resume.scenario").string();
    std::mt19937 rng(seed);

    // One full run of each playthrough first: how long it takes (kills are spread over that), and
    // proof that it passes with the store kept.
    // The shortest of three runs: the first on a new store is slower than the rest.
    std::vector<double> length;
    for (auto& s : scenarios) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            if (i == 0) fs::remove(store);
            auto ran = runHost(headless, s, store, -1);
            if (!ran) {
                std::cerr << "killcheck: " << ran.error() << "\n";
                return 1;
            }
            const Run& r = *ran;
            if (r.exitCode != 0) {
                std::cerr << "killcheck: " << s << " does not pass on its own (exit " << r.exitCode << ")\n";
                return 1;
            }
            best = std::min(best, r.seconds);
        }
        length.push_back(best);
    }

    long done = 0, finished = 0, lost = 0, unreadable = 0, notResumed = 0, acksChecked = 0, inFlightSeen = 0,
         scoresResumed = 0;
    std::map<std::string, long> killsPer;
    const auto t0 = Clock::now();
    for (size_t k = 0; done < kills; ++k) {
        const size_t which = k % scenarios.size();
        // The store carries on from the previous run: each playthrough clears it at its start.
        std::uniform_real_distribution<double> at(0.0, length[which]);
        Model m;
        {
            auto before = zt::SqlitePrefs::open(store);
            if (!before) {
                ++unreadable;
                std::cerr << "killcheck: the store does not open before run " << k << ": " << before.error() << "\n";
                fs::remove(store);
            }
        }
        auto ran = runHost(headless, scenarios[which], store, at(rng));
        if (!ran) {
            std::cerr << "killcheck: " << ran.error() << "\n";
            return 1;
        }
        const Run& r = *ran;
        std::istringstream lines(r.acks);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || lines.eof()) continue;  // a line cut by the kill never acked anything
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) m.apply(j);
        }
        if (!r.killed) {
            ++finished;
            if (r.exitCode != 0) {
                std::cerr << "killcheck: " << scenarios[which] << " failed without a kill (exit " << r.exitCode
                          << ")\n";
                ++notResumed;
            }
            continue;
        }
        ++done;
        ++killsPer[fs::path(scenarios[which]).stem().string()];
        inFlightSeen += static_cast<long>(m.inFlight.size());

        // The store opens, and holds every acknowledged write (or, for a key with a write in
        // flight, that write's value).
        auto opened = zt::SqlitePrefs::open(store);
        if (!opened) {
            ++unreadable;
            std::cerr << "killcheck: kill " << done << ": the store does not open: " << opened.error() << "\n";
            fs::remove(store);
            continue;
        }
        auto after = std::move(*opened);
        auto mayHold = [&](const std::string& key, const Value& v) {
            for (auto& f : m.inFlight)
                if (f.value("kind", "") == "clear" ||
                    (f.value("key", "") == key && Value{f.value("kind", ""), f["value"].dump()} == v))
                    return true;
            return false;
        };
        std::ostringstream check;
        check << "start\nframes 10\n";
        // It opens at the title, or back where the visitor was on the station course (the place
        // and the course saved); a place or course written at the kill may be either, and so may
        // a store the playthrough was killed before clearing (it holds the run before's place).
        if (m.cleared) {
            bool placeInFlight = false;
            for (auto& f : m.inFlight)
                placeInFlight = placeInFlight || f.value("key", "") == "Place" || f.value("key", "") == "Course" ||
                                f.value("kind", "") == "clear";
            auto place = m.acked.find("Place"), course = m.acked.find("Course");
            if (!placeInFlight) {
                if (place != m.acked.end() && place->second.kind == "s" && course != m.acked.end())
                    check << "expect scene "
                          << zt::scenarioQuoted(nlohmann::json::parse(place->second.json).get<std::string>()) << "\n";
                else if (place == m.acked.end())
                    check << "expect scene 01.Title\n";
            }
        }
        for (auto& [key, want] : m.acked) {
            ++acksChecked;
            auto got = stored(*after, key, want.kind);
            bool inFlightKey = false;
            for (auto& f : m.inFlight)
                inFlightKey = inFlightKey || f.value("key", "") == key || f.value("kind", "") == "clear";
            if (got && *got == want) {
                // The restarted game must read the same progress.
                const std::string text =
                    want.kind == "s" ? nlohmann::json::parse(want.json).get<std::string>() : want.json;
                if (!inFlightKey && !text.empty())
                    check << "expect pref " << zt::scenarioQuoted(key) << " " << zt::scenarioQuoted(text) << "\n";
                continue;
            }
            if (inFlightKey && (!got || mayHold(key, *got))) continue;
            ++lost;
            std::cerr << "killcheck: kill " << done << ": acknowledged " << key << " = " << want.json << " is "
                      << (got ? got->json : std::string("missing")) << "\n";
        }
        after.reset();
        // Mission Mode, started again, carries on with the saved score (read when it loads).
        if (auto sc = m.acked.find("score"); sc != m.acked.end() && sc->second.kind == "i") {
            bool inFlight = false;
            for (auto& f : m.inFlight)
                inFlight = inFlight || f.value("key", "") == "score" || f.value("kind", "") == "clear";
            if (!inFlight)
                check << "kill \"Mission Mode\"\nset LoadManager.missionMode true\nset LoadManager.arMode false\n"
                         "frames 1\nexpect field MissionManager.score "
                      << sc->second.json << "\n";
            scoresResumed += inFlight ? 0 : 1;
        }
        // The game starts again on the store and sees what was saved.
        std::ofstream(resume) << check.str();
        auto resumed = runHost(headless, resume, store, -1);
        if (!resumed) {
            std::cerr << "killcheck: " << resumed.error() << "\n";
            return 1;
        }
        const Run& again = *resumed;
        if (again.exitCode != 0) {
            ++notResumed;
            std::cerr << "killcheck: kill " << done << ": the game did not resume on the store (exit " << again.exitCode
                      << ")\n";
        }
    }
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    std::cout << "kills: " << done;
    for (auto& [name, n] : killsPer) std::cout << " (" << name << " " << n << ")";
    std::cout << "\nplaythrough lengths (kills spread over them):";
    for (size_t i = 0; i < scenarios.size(); ++i)
        std::cout << " " << fs::path(scenarios[i]).stem().string() << " " << std::lround(length[i] * 1000) << " ms";
    std::cout << "\nruns that finished before their kill: " << finished
              << "\nacknowledged writes checked: " << acksChecked << "\nwrites in flight at a kill: " << inFlightSeen
              << "\nlost writes: " << lost
              << "\nrestarts into Mission Mode checked for the saved score: " << scoresResumed
              << "\nunreadable stores: " << unreadable << "\nrestarts that did not resume: " << notResumed
              << "\nseconds: " << std::lround(secs) << "\n";
    std::error_code ec;
    fs::remove_all(dir, ec);
    return lost == 0 && unreadable == 0 && notResumed == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    try {  // the file system library reports by throwing
        return check(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "killcheck: " << e.what() << "\n";
        return 1;
    }
}
