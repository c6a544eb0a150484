// ./zootrail course-check: a recorded walk against the park's course, as the game would see it
// (its fix filter, its arrival radius: the one a release reply of "1;" sets). Exits 1 when a
// point is never reached, so a script or CI can stop on it.
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "location/course_check.h"
#include "platform/content/library.h"
#include "platform/services/settings.h"
#include "shell/load_manager.h"
#include "tools/gpx_reader.h"

#ifndef ZT_CONTENT_DIR
// Used when the build sets no folder. It is relative, so it is looked up from the directory the
// tool is run in.
#define ZT_CONTENT_DIR "content"
#endif

namespace {

constexpr const char* kUsage =
    "usage: zootrail course-check TRACE.gpx [--course 1|2|3] [--lang en|ko] [--settings FILE] [--content DIR]\n"
    "\n"
    "Replays a walk recorded with the page's walk recorder (?walk=1) against content/course.json as\n"
    "the game would see it: each fix goes through the game's fix filter (a fix less accurate than\n"
    "location.maxAccuracy, 30 m unless the settings say otherwise, is dropped), and a point counts as\n"
    "reached when the filtered position comes within the game's arrival radius (20 m).\n"
    "Prints, per station point and mission spot, the closest approach, when arrival would trigger\n"
    "and with what accuracy, the points never reached and what that means for the visitors of\n"
    "their course, and each \"I am at the sign\" mark beside the point nearest to it.\n"
    "\n"
    "  --course N       only the station lists of course N (as the visitor sees it: 1코스 is 1)\n"
    "                   and the mission spots\n"
    "  --lang ko        the report in Korean (default en)\n"
    "  --settings FILE  the site's settings (location.maxAccuracy, location.maxSpeed)\n"
    "  --content DIR    another content folder\n"
    "\n"
    "Exit status: 0 every point was reached; 1 some point never was; 2 the walk, the course, the\n"
    "settings or the options could not be used.\n";

// Returns the exit status for unusable input, so main can report and leave with one return
// statement. The text goes to stderr, which keeps stdout for the report.
int usage(const std::string& why) {
    std::cerr << "course-check: " << why << "\n" << kUsage;
    return 2;
}

// Returns false only when the file cannot be opened. An empty file gives true and an empty text,
// and it is left to the parsers to refuse it. Binary mode keeps the bytes as they are on platforms
// that translate line ends.
bool readFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string trace, contentDir = ZT_CONTENT_DIR, settingsFile;
    // 0 means no limit to one course. The option parser also relies on 0 being no valid course
    // number.
    int onlyCourse = 0;
    zt::ReportLanguage lang = zt::ReportLanguage::English;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--content" || a == "--course" || a == "--lang" || a == "--settings") {
            // The next argument is taken as the value whatever it looks like, so "--content
            // --lang" names a folder called "--lang". When an option is repeated, the last one
            // counts.
            if (!hasValue) return usage(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--content") contentDir = v;
            if (a == "--settings") settingsFile = v;
            if (a == "--course") {
                // Whole texts are compared rather than a number parsed, so "2x" and "02" become 0
                // and are refused.
                onlyCourse = v == "1" ? 1 : v == "2" ? 2 : v == "3" ? 3 : 0;
                if (!onlyCourse) return usage("--course " + v + ": the courses are 1, 2 and 3");
            }
            if (a == "--lang") {
                if (v != "en" && v != "ko") return usage("--lang " + v + ": en or ko");
                lang = v == "ko" ? zt::ReportLanguage::Korean : zt::ReportLanguage::English;
            }
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (!trace.empty()) {
            return usage("one walk at a time (" + trace + ", " + a + ")");
        } else {
            trace = a;
        }
    }
    if (trace.empty()) return usage("which walk? (sample: tools/sample-walk.gpx)");

    zt::Settings settings;
    if (!settingsFile.empty()) {
        std::string text;
        if (!readFile(settingsFile, text)) {
            std::cerr << settingsFile << ": cannot be read\n";
            return 2;
        }
        // With exceptions turned off, malformed text gives a discarded value, which is no object.
        // The one check below thus covers both broken JSON and valid JSON of another kind, such as
        // a list.
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_object()) {
            std::cerr << settingsFile << ": not a JSON object of settings\n";
            return 2;
        }
        // Only string values are taken over: "50" in quotes is set, a bare 50 is passed over
        // without a message.
        for (const auto& [k, v] : doc.items())
            if (v.is_string()) settings.set(k, v.get<std::string>());
    }

    std::string text;
    if (!readFile(trace, text)) {
        std::cerr << trace << ": cannot be read\n";
        return 2;
    }
    auto walk = zt::readGpx(text);
    if (!walk) {
        std::cerr << trace << ": " << walk.error() << "\n";
        return 2;
    }
    auto content = zt::ContentLibrary::open(contentDir);
    // A fault from opening the folder is carried into the course result, so the single check below
    // reports either failure. The content is dereferenced only when it opened.
    auto course = content ? zt::Course::of(**content) : zt::Outcome<zt::Course>(content.fault());
    if (!course) {
        std::cerr << "content: " << course.error() << "\n";
        return 2;
    }
    // Asks the game's own code for the radius instead of repeating a number here, so the check
    // follows when the game's value changes.
    const double radius = zt::LoadManager::radiusFromReply("1;");
    // Without a settings file the settings object is empty here, and the filter settings are made
    // from that.
    const zt::CourseCheck check =
        zt::checkWalk(*course, *walk, radius, onlyCourse, zt::FixFilterSettings::from(settings));
    // The report is printed before the status is chosen, so a walk that missed points still shows
    // which ones.
    std::cout << zt::courseCheckReport(check, trace, lang);
    return check.allReached() ? 0 : 1;
}
