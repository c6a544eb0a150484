// The headless host: scripted playthroughs and the content check.
//
//   zootrail-headless play FILE [--content DIR] [--set KEY=VALUE]... [--verbose]
//                     [--store FILE] [--ack-fd N]   (the kill check: a kept store, writes reported)
//   zootrail-headless lint [--content DIR]
//   zootrail-headless codes          every code the game reads, as JSON (for the QR sheet)
//   zootrail-headless settings       the addresses a deployment must set, as JSON
//   zootrail-headless explore [--seed S] [--steps N] [--minutes M] [--known FILE] [--found DIR]
//                             [--no-shrink] [--content DIR] [--set KEY=VALUE]...
//   zootrail-headless check FILE [--content DIR] [--set KEY=VALUE]...
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "hosts/headless/explorer.h"
#include "hosts/headless/scenario.h"
#include "platform/content/library.h"
#include "platform/content/lint.h"
#include "platform/services/settings.h"
#include "shell/game_classes.h"

#ifndef ZT_CONTENT_DIR
// A relative path, so a build that does not define the macro looks for its content under the
// directory the host is started in; --content replaces it.
#define ZT_CONTENT_DIR "content"
#endif

namespace {

// Returns 2, so a caller can write `return usage()` and a script can tell a wrong command line
// from the 1 given below for an unreadable file, content that does not open or lint problems.
int usage() {
    std::cerr << "usage: zootrail-headless play FILE [--content DIR] [--set KEY=VALUE]... [--verbose]\n"
                 "                                [--store FILE] [--ack-fd N]\n"
                 "       zootrail-headless lint [--content DIR]\n"
                 "       zootrail-headless codes\n"
                 "       zootrail-headless settings\n"
                 "       zootrail-headless explore [--seed S] [--steps N] [--minutes M] [--known FILE] [--found DIR]\n"
                 "                                 [--no-shrink] [--content DIR] [--set KEY=VALUE]...\n"
                 "       zootrail-headless check FILE [--content DIR] [--set KEY=VALUE]...\n";
    return 2;
}

}  // namespace

// Reads all options in one pass before it looks at the command, then takes the commands in the
// order of what they need: first those that need only the class registry, then those that need the
// content library too.
static int run(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    std::string file, contentDir = ZT_CONTENT_DIR;
    zt::Settings settings;
    zt::ScenarioOptions options;
    zt::ExploreOptions explore;
    std::string knownFile;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as a number and moves `i` past it. The whole argument must parse
        // and not be negative: "12x" stops at the x and is refused, and so is "-1". The result is
        // a double, so --minutes can be 2.5, while --steps 2.5 is cut to 2.
        auto number = [&](double& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            out = std::strtod(argv[++i], &end);
            return end && *end == 0 && out >= 0;
        };
        double n = 0;
        // The explore options match only under that command; elsewhere they fall through to the
        // last branch and end in the usage text.
        if (cmd == "explore" && a == "--seed") {
            if (!number(n)) return usage();
            explore.seed = static_cast<uint64_t>(n);
        } else if (cmd == "explore" && a == "--steps") {
            if (!number(n)) return usage();
            explore.steps = static_cast<long>(n);
        } else if (cmd == "explore" && a == "--minutes") {
            if (!number(explore.minutes)) return usage();
        } else if (cmd == "explore" && a == "--known" && i + 1 < argc) {
            knownFile = argv[++i];
        } else if (cmd == "explore" && a == "--found" && i + 1 < argc) {
            explore.foundDir = argv[++i];
        } else if (cmd == "explore" && a == "--trace") {
            explore.trace = true;
        } else if (cmd == "explore" && a == "--no-shrink") {
            explore.shrink = false;
        } else if (a == "--content" && i + 1 < argc) {
            contentDir = argv[++i];
        } else if (a == "--set" && i + 1 < argc) {
            std::string kv = argv[++i];
            // Split at the first equals sign, so the value may hold more of them: "a=b=c" sets a
            // to "b=c".
            size_t eq = kv.find('=');
            if (eq == std::string::npos) return usage();
            settings.set(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--store" && i + 1 < argc) {
            options.storePath = argv[++i];
        } else if (a == "--ack-fd" && i + 1 < argc) {
            const char* v = argv[++i];
            // from_chars tells of a bad number by its error code instead of throwing, so a word
            // that does not begin with a number, or one too large for the field, ends in the usage
            // text.
            if (std::from_chars(v, v + std::strlen(v), options.ackFd).ec != std::errc()) return usage();
        } else if (a == "--verbose") {
            options.verbose = true;
        } else if (file.empty() && a[0] != '-') {
            // Only the first word without a dash becomes the file. A second one finds `file`
            // filled and is refused below.
            file = a;
        } else {
            return usage();
        }
    }
    // This and `settings` answer from the registered classes alone and return before the content
    // is opened, so they work without a content directory.
    if (cmd == "codes") {
        zt::ClassRegistry classes;
        zt::registerGameClasses(classes);
        nlohmann::json out = nlohmann::json::array();
        for (const auto& c : classes.scanCodes())
            out.push_back({{"payload", c.payload}, {"use", c.use}, {"number", c.number}, {"setting", c.setting}});
        std::cout << out.dump(1) << "\n";
        return 0;
    }
    if (cmd == "settings") {
        zt::ClassRegistry classes;
        zt::registerGameClasses(classes);
        nlohmann::json out = nlohmann::json::array();
        for (const auto& s : classes.deploySettings()) out.push_back({{"key", s.key}, {"what", s.what}});
        std::cout << out.dump(1) << "\n";
        return 0;
    }
    // From here on a command needs the content, so a directory that does not open ends the host
    // with 1 whichever command was given.
    auto opened = zt::ContentLibrary::open(contentDir);
    if (!opened) {
        std::cerr << "content: " << opened.error() << "\n";
        return 1;
    }
    auto content = std::move(*opened);
    zt::ClassRegistry classes;
    zt::registerGameClasses(classes);

    if (cmd == "lint") {
        auto problems = zt::lintContent(classes, *content);
        for (auto& p : problems) std::cout << p << "\n";
        std::cout << content->scenes().size() << " scenes checked, " << problems.size() << " problem(s)\n";
        // A single problem is enough for exit code 1, so a build step can rely on the code without
        // reading the list.
        return problems.empty() ? 0 : 1;
    }
    // Reads the file whole and in binary mode, so the text arrives with its line ends unchanged.
    // On failure it has already printed the reason, and the caller only has to return 1.
    auto read = [](const std::string& path, std::string& text) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ": cannot be read\n";
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        return true;
    };
    if (cmd == "play" || cmd == "check") {
        std::string text;
        // A missing file name is a wrong command line (2), while a named file that cannot be read
        // is a failure (1).
        if (file.empty()) return usage();
        if (!read(file, text)) return 1;
        if (cmd == "check") return zt::checkScenario(classes, *content, settings, text, file, std::cout);
        return zt::runScenario(text, file, classes, *content, settings, std::cout, options);
    }
    if (cmd == "explore") {
        // The explorer makes up its own steps and takes no script, so a stray file word is refused
        // rather than ignored.
        if (!file.empty()) return usage();
        std::string text;
        if (!knownFile.empty()) {
            if (!read(knownFile, text)) return 1;
            // Without --known this is skipped and `explore.known` keeps its initial value.
            explore.known = zt::readKnownFaults(text);
        }
        return zt::explore(classes, *content, settings, explore, std::cout);
    }
    return usage();
}

int main(int argc, char** argv) {
    // Nothing is meant to throw out of a command; should something (an allocation) still, the
    // host says what and exits with a failure instead of ending without a word.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "zootrail-headless: " << e.what() << "\n";
        return 1;
    }
}
