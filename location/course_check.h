#pragma once
// The course check: a walk recorded in the park (a GPX track of the phone's fixes, with their
// accuracy; tools/gpx_reader.h) replayed against the course, as the game would see it: every fix
// goes through the game's own location fix filter (platform/services/fix_filter.h), and the
// filter's estimate, narrowed to the location service's single precision, is measured against
// each station point and mission spot. For every point: the closest approach, the first fix
// that would trigger arrival with the game's radius, and whether that fix was too inaccurate to
// trust; what a point never reached means for the visitors of its course; the staff's
// "I am at the sign" marks beside the point nearest to each.
#include <optional>
#include <string>
#include <vector>

#include "location/course.h"
#include "platform/services/fix_filter.h"

namespace zt {

struct WalkFix {
    double lat = 0;
    double lon = 0;
    double accuracy = -1;  // metres; negative when the track does not say
    double seconds = -1;   // since the first fix; negative when the track has no times
};

// "I am at the sign": where the recorder stood when the staff pressed it.
struct SignMark {
    double lat = 0, lon = 0;
    double seconds = -1;  // since the first fix, as the fixes
    std::string name;     // as recorded ("sign 3"), may be empty
};

struct Walk {
    std::vector<WalkFix> fixes;
    std::vector<SignMark> marks;
};

struct MarkNear {
    size_t mark = 0;  // index into the walk's marks
    double metres = 0;
};

struct PointCheck {
    std::string label;  // "station 1 (토끼) course 1 #2", "mission 3"
    int station = 0;    // 0 for a mission spot
    int mission = 0;
    std::string animal;        // the station's, as the course names it
    std::vector<int> courses;  // the courses the point's list serves (none for a mission)
    size_t list = 0;           // the list's index in the station, and the point's in the list
    size_t index = 0;
    TargetGPS point;
    double closest = 0;  // metres; infinite when the filter let no fix through
    size_t closestFix = 0;
    std::optional<size_t> arrivalFix;  // the fix whose estimate first lies within the radius
    double arrivalAccuracy = -1;       // that fix's reported accuracy
    std::vector<MarkNear> marks;       // the sign marks for which this is the nearest point
    bool reached() const { return arrivalFix.has_value(); }
    // Reached, but only by a fix whose accuracy is worse than the radius: the arrival may be noise.
    bool reachedFromFar(double radius) const { return reached() && arrivalAccuracy > radius; }
};

// A station list with points never reached: on that course the guidance aims a visitor at one of
// the list's points at random, so this share of its visitors could not arrive.
struct Miss {
    int station = 0;  // 0: a mission spot
    int mission = 0;
    std::string animal;
    std::vector<int> courses;
    size_t never = 0, points = 0;
};

struct CourseCheck {
    double radius = 0;
    FixFilterSettings filter;
    std::vector<WalkFix> fixes;
    std::vector<SignMark> marks;
    size_t dropped = 0;  // fixes the filter refused (too inaccurate, too fast, broken)
    std::vector<PointCheck> points;
    std::vector<Miss> misses;
    bool allReached() const { return misses.empty(); }
};

// Every point of the course against the walk, with the arrival radius `radius` (inclusive); with
// `onlyCourse` 1 ... 3, only the station lists serving that course (and the mission spots).
CourseCheck checkWalk(const Course& course, const Walk& walk, double radius, int onlyCourse = 0,
                      FixFilterSettings filter = {});

enum class ReportLanguage { English, Korean };

// The report printed by `./zootrail course-check`.
std::string courseCheckReport(const CourseCheck& check, const std::string& traceName,
                              ReportLanguage language = ReportLanguage::English);

}  // namespace zt
