#pragma once
// The course check: a walk recorded in the park (a GPX track of the phone's fixes, with their
// accuracy) replayed against the course, as the guidance would measure it. For every station
// point and mission spot: the closest approach, the first fix that would trigger arrival with
// the game's radius, and whether that fix was too inaccurate to trust.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "location/course.h"

namespace zt {

struct WalkFix {
    double lat = 0;
    double lon = 0;
    double accuracy = -1;  // metres; negative when the track does not say
    double seconds = -1;   // since the first fix; negative when the track has no times
};

// The fixes of a GPX document (<trkpt> and <wpt>, in document order); a fault saying why when it
// holds none or a fix is broken.
Outcome<std::vector<WalkFix>> readGpx(std::string_view text);

struct PointCheck {
    std::string label;  // "station 1 (토끼) course 1 #2", "mission 3"
    int station = 0;    // 0 for a mission spot
    int mission = 0;
    TargetGPS point;
    double closest = 0;  // metres
    size_t closestFix = 0;
    std::optional<size_t> arrivalFix;  // the first fix within the radius
    double arrivalAccuracy = -1;
    bool reached() const { return arrivalFix.has_value(); }
    // Reached, but only by a fix whose accuracy is worse than the radius: the arrival may be noise.
    bool reachedFromFar(double radius) const { return reached() && arrivalAccuracy > radius; }
};

struct CourseCheck {
    double radius = 0;
    std::vector<WalkFix> fixes;
    std::vector<PointCheck> points;
};

// Every point of the course against the walk as the guidance sees it (each fix narrowed to the
// location service's single precision, distance target first), with the arrival radius
// `radius` (inclusive); with `onlyCourse`
// 1 ... 3, only the station lists serving that course (and the mission spots).
CourseCheck checkWalk(const Course& course, const std::vector<WalkFix>& fixes, double radius, int onlyCourse = 0);

// The report printed by `./zootrail course-check`.
std::string courseCheckReport(const CourseCheck& check, const std::string& traceName);

}  // namespace zt
