// ./zootrail course-check TRACE.gpx [--course N] [--content DIR]: a recorded walk against the
// park's course, with the game's own arrival radius (the one a release reply of "1;" sets);
// --course N checks only the station lists serving course N (and the mission spots).
#include <fstream>
#include <iostream>
#include <sstream>

#include "location/course_check.h"
#include "platform/content/library.h"
#include "shell/load_manager.h"

#ifndef ZT_CONTENT_DIR
#define ZT_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    std::string trace, contentDir = ZT_CONTENT_DIR;
    int onlyCourse = 0;
    bool bad = false;
    for (int i = 1; i < argc && !bad; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc)
            contentDir = argv[++i];
        else if (a == "--course" && i + 1 < argc) {
            std::string n = argv[++i];
            onlyCourse = n == "1" ? 1 : n == "2" ? 2 : n == "3" ? 3 : 0;
            bad = onlyCourse == 0;
        } else if (trace.empty() && !a.empty() && a[0] != '-')
            trace = a;
        else
            bad = true;
    }
    if (trace.empty() || bad) {
        std::cerr << "usage: zootrail-course-check TRACE.gpx [--course 1|2|3] [--content DIR]\n";
        return 2;
    }
    std::ifstream in(trace, std::ios::binary);
    if (!in) {
        std::cerr << trace << ": cannot be read\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto fixes = zt::readGpx(ss.str());
    if (!fixes) {
        std::cerr << trace << ": " << fixes.error() << "\n";
        return 1;
    }
    auto content = zt::ContentLibrary::open(contentDir);
    auto course = content ? zt::Course::of(**content) : zt::Outcome<zt::Course>(content.fault());
    if (!course) {
        std::cerr << "content: " << course.error() << "\n";
        return 1;
    }
    const double radius = zt::LoadManager::radiusFromReply("1;");
    std::cout << zt::courseCheckReport(zt::checkWalk(*course, *fixes, radius, onlyCourse), trace);
    return 0;
}
