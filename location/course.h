#pragma once
// The park's course, as data (content/course.json, the scene list's data document "course"):
// every station's target-point lists and the spot of each Mission Mode mission.
//
//   {"maxStationSpreadMetres": 500, "minPointGapMetres": 2,
//    "stations": [{"station": 1, "animal": "토끼", "guidance": "RabbitGps",
//                  "lists": [{"courses": [1], "points": [[lat, lon], ...]}, ...]}, ...],
//    "missions": [{"mission": 1, "lat": 35.19, "lon": 129.04}, ...],
//    "boundary": [[lat, lon], [lat, lon], [lat, lon], ...],
//    "map": {"picture": "park-map.png", "size": [1600, 1200],
//            "refs": [{"x": 120, "y": 80, "lat": 35.19, "lon": 129.04}, {...}]},
//    "guidanceMap": false}
//
// A list serves the courses it names; every station has exactly one list per course 1 ... 3.
// Courses are numbered as visitors see them ("1코스" is course 1; Course::courseOfList).
// The check wants every number finite and on the globe, a station's points within
// `maxStationSpreadMetres` of each other, and no two stations (or two missions) within
// `minPointGapMetres` of each other (the same point as far as a phone can tell), every point and
// spot inside the park's "boundary" (a polygon of at least three corners, closing by itself) and
// none at (0, 0), and each station's own animal name (the signs print it).
// "map" is optional: the park map picture (a PNG or JPEG in the content folder, its size in
// pixels) placed by two reference points (location/picture_mapping.h); the desk draws the
// course on it. "guidanceMap" (default false) shows a small map on that picture on the
// guidance screens (location/guidance_map.h); it needs "map".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "location/gps_calc.h"
#include "location/picture_mapping.h"
#include "platform/engine/outcome.h"

namespace zt {

class ContentLibrary;
class ClassRegistry;

struct CourseList {
    std::vector<int> courses;
    std::vector<TargetGPS> points;
};

struct StationCourse {
    int station = 0;
    std::string animal;
    std::string guidance;  // the guidance class, e.g. "RabbitGps"
    std::vector<CourseList> lists;
    // The list serving course 1 ... 3 (the number the visitor chose); null when none does.
    const CourseList* listFor(int course) const;
};

struct ParkMap {
    std::string picture;  // relative to the content folder
    int width = 0, height = 0;
    MapReference refs[2];
    PictureMapping mapping;  // from refs
};

struct Course {
    static constexpr const char* kDocument = "course";
    static constexpr int kStations = 7;
    static constexpr int kMissions = 8;
    static constexpr int kCourses = 3;
    // The points of one list: a station's few target points, or a walked line of them.
    static constexpr size_t kMaxPointsPerList = 500;

    double maxStationSpreadMetres = 500;
    double minPointGapMetres = 2;
    std::vector<StationCourse> stations;  // station 1 ... 7, in order
    std::vector<TargetGPS> missions;      // mission 1 ... 8, in order
    std::vector<TargetGPS> boundary;      // the park's outline, at least three corners
    bool hasMap = false;
    ParkMap map;
    bool guidanceMap = false;  // on only with a map

    const StationCourse* station(std::string_view guidance) const;

    // The course a visitor chose, as the file, the editor and the course check number it, for the
    // game's target list n (1 ... 3, the course flag `numN`): the course buttons set the flags
    // out of step ("Num.1" sets num3, "Num.2" num1, "Num.3" num2), and the course labels and
    // route pictures follow the buttons.
    static constexpr int courseOfList(int list) { return list == 3 ? 1 : list + 1; }

    // Reads and checks a course document; every fault is appended as "FILE: OBJECT: field
    // 'FIELD': what is wrong". True when there was none. With the content folder given, the map
    // picture must be there, as large as the course says.
    static bool read(const nlohmann::json& doc, const std::string& file, Course& out,
                     std::vector<std::string>& problems, const std::string& contentDir = {});
    // The content's course, read and checked once per loaded content; the first fault when it is
    // missing or broken.
    static Outcome<Course> of(const ContentLibrary& content);
};

// Registers the course's check with the content check.
void registerCourseCheck(ClassRegistry& r);

}  // namespace zt
