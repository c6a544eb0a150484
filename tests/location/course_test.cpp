// The park's course as data: the content check rejects a broken course with the file, the
// object and the field, and the shipped course is sound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

#include "location/course.h"
#include "platform/content/library.h"
#include "platform/content/lint.h"
#include "shell/game_classes.h"

namespace zt {
namespace {

// Checks the course reader by breaking a sound course in one way at a time. shippedCourse loads
// the real document, a row's edit spoils that copy, Course::read collects the problems as text,
// and the test compares the first of them with the row's message. The order in which problems are
// found is therefore part of what is tested, not just their wording. A second table does the same
// for the park map, some rows with a folder holding the picture, and the last test reaches the
// same check through the content lint.
nlohmann::json shippedCourse() {
    auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    EXPECT_TRUE(opened) << opened.error();
    auto content = opened ? std::move(*opened) : nullptr;
    // When the library did not open, a made-up fault takes the document's place, so the checks
    // below have an Outcome to look at and no null pointer is followed.
    auto d = content ? content->document("course") : Outcome<const DataEntry*>(fault("no content"));
    EXPECT_TRUE(d) << d.error();
    // Returned by value, so a test may edit its document without touching the library's. After a
    // failure the caller gets a null JSON value, and the expectation above has already marked the
    // test as failed.
    return d ? (*d)->data : nlohmann::json();
}

// Drops the Course and the returned verdict and keeps just the texts. No content folder is passed
// here, unlike in the park map rows that look at the picture file.
std::vector<std::string> problemsOf(const nlohmann::json& doc) {
    Course c;
    std::vector<std::string> problems;
    Course::read(doc, "course.json", c, problems);
    return problems;
}

TEST(CourseCheck, TheShippedCourseIsSound) {
    auto problems = problemsOf(shippedCourse());
    // The streamed part of a gtest expectation runs only when the expectation fails, so front() is
    // not reached on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

struct Broken {
    const char* what;
    // Changes the document in place; each row gets its own fresh one.
    std::function<void(nlohmann::json&)> edit;
    const char* message;  // the first problem, exactly (or its start, for a row that ends in a space)
};

TEST(CourseCheck, ABrokenCourseIsRejectedNamingTheFileObjectAndField) {
    // Indexes count from 0 while the messages count stations from 1: point(d, 2, 1, 3) is "station
    // 3 ... lists[1].points[3]". The written-out return type matters, since a plain auto would
    // return a copy and the edits would be lost. The indexes must exist in the shipped course,
    // because this operator[] fills a JSON array with nulls up to a missing one.
    auto point = [](nlohmann::json& d, int s, int l, int p) -> nlohmann::json& {
        return d["stations"][s]["lists"][l]["points"][p];
    };
    const Broken cases[] = {
        {"latitude off the globe", [&](auto& d) { point(d, 2, 1, 3)[0] = 91.5; },
         "course.json: station 3 (ElephantGps): field 'lists[1].points[3][0]': latitude 91.5 is off the globe (-90 ... "
         "90)"},
        {"longitude off the globe", [&](auto& d) { point(d, 0, 0, 0)[1] = -180.25; },
         "course.json: station 1 (RabbitGps): field 'lists[0].points[0][1]': longitude -180.25 is off the globe (-180 "
         "... 180)"},
        {"not finite", [&](auto& d) { point(d, 1, 0, 0)[0] = std::numeric_limits<double>::infinity(); },
         "course.json: station 2 (PandaGps): field 'lists[0].points[0][0]': must be a finite number"},
        {"a number as text", [&](auto& d) { d["missions"][4]["lon"] = "129.04"; },
         "course.json: mission 5: field 'lon': must be a number"},
        {"a point that is no pair", [&](auto& d) { point(d, 6, 1, 2) = {35.19}; },
         "course.json: station 7 (AligatorGps): field 'lists[1].points[2]': must be [lat, lon]"},
        {"a station's point far from its others",
         [&](auto& d) {
             point(d, 4, 1, 6) = {35.1956, 129.0392};  // about 1 km north of the gorilla
         },
         "course.json: station 5 (GorillaGps): field 'lists[1].points[6]': is 1062 m from lists[0].points[0]; a "
         "station's points lie within 500 m of each other (maxStationSpreadMetres)"},
        {"two stations on the same point", [&](auto& d) { point(d, 3, 0, 2) = point(d, 2, 0, 1); },
         "course.json: station 4 (TigerGps): field 'lists[0].points[2]': is on the same point as station 3 "
         "(ElephantGps) lists[0].points[1] (0 m apart; minPointGapMetres 2 m)"},
        {"two missions on the same spot",
         [&](auto& d) {
             // Both coordinates are copied, since sharing a latitude alone would not put the two
             // on one spot. The later of the two missions, number 8, is the one blamed.
             d["missions"][7]["lat"] = d["missions"][0]["lat"];
             d["missions"][7]["lon"] = d["missions"][0]["lon"];
         },
         "course.json: mission 8: field 'lat': is on the same spot as mission 1 (0 m apart; minPointGapMetres 2 m)"},
        {"a course without a list", [&](auto& d) { d["stations"][5]["lists"][1]["courses"] = {2}; },
         "course.json: station 6 (GiraffeGps): field 'lists': no list serves course 3"},
        {"a course with two lists",
         [&](auto& d) {
             // Course 1 comes first in the new value and an earlier list already serves it, so the
             // message points at courses[0].
             d["stations"][0]["lists"][2]["courses"] = {1, 3};
         },
         "course.json: station 1 (RabbitGps): field 'lists[2].courses[0]': course 1 has a list already"},
        {"a course number that does not exist", [&](auto& d) { d["stations"][0]["lists"][2]["courses"] = {4}; },
         "course.json: station 1 (RabbitGps): field 'lists[2].courses[0]': must be a course number 1 ... 3"},
        {"an empty list", [&](auto& d) { d["stations"][1]["lists"][2]["points"] = nlohmann::json::array(); },
         "course.json: station 2 (PandaGps): field 'lists[2].points': must be a list of at least one [lat, lon]"},
        {"stations out of order", [&](auto& d) { std::swap(d["stations"][0], d["stations"][1]); },
         "course.json: station 1 (RabbitGps): field 'station': must be 1 (stations are listed in course order)"},
        {"a station missing", [&](auto& d) { d["stations"].erase(6); },
         "course.json: course: field 'stations': lists 6 stations, the game has 7"},
        {"a mission missing", [&](auto& d) { d["missions"].erase(7); },
         "course.json: course: field 'missions': lists 7 missions, the game has 8"},
        {"a limit of zero", [&](auto& d) { d["maxStationSpreadMetres"] = 0; },
         "course.json: course: field 'maxStationSpreadMetres': must be more than 0 metres"},
        // Mistakes the editor used to save: a spot dragged out to sea, one at (0, 0), a whole
        // station moved 1,100 km, a name twice, no boundary at all.
        {"a mission spot dragged 52 km out to sea",
         [&](auto& d) {
             // Both numbers are valid on the globe, so a range check lets them through and it
             // takes the boundary to catch them.
             d["missions"][2]["lat"] = 35.0;
             d["missions"][2]["lon"] = 129.5;
         },
         "course.json: mission 3: field 'lat': is outside the park's boundary (45900 m beyond it)"},
        {"a spot at (0, 0)",
         [&](auto& d) {
             // Also far outside the boundary, yet the expected first problem is the one about (0,
             // 0), so that check has to report ahead of the boundary's.
             d["missions"][6]["lat"] = 0;
             d["missions"][6]["lon"] = 0;
         },
         "course.json: mission 7: field 'lat': is at (0, 0), a point no park has: set where it truly is"},
        {"a station point at (0, 0)",
         [&](auto& d) {
             // This point is also thousands of kilometres from the station's others; the (0, 0)
             // message must still come before any about the spread.
             point(d, 1, 2, 0) = {0, 0};
         },
         "course.json: station 2 (PandaGps): field 'lists[2].points[0]': is at (0, 0), a point no park has: set where "
         "it truly is"},
        {"a whole station moved 1,100 km",
         [&](auto& d) {
             // All the station's points move together, so they stay about as close to each other
             // as before and the spread limit has nothing to find. Ten degrees of latitude are
             // about 1,112 km, which fits the 1111242 m beyond the boundary in the message.
             for (auto& l : d["stations"][3]["lists"])
                 for (auto& p : l["points"]) p[0] = p[0].template get<double>() + 10;
         },
         "course.json: station 4 (TigerGps): field 'lists[0].points[0]': is outside the park's boundary (1111242 m "
         "beyond it)"},
        {"an animal named twice", [&](auto& d) { d["stations"][5]["animal"] = "판다"; },
         "course.json: station 6 (GiraffeGps): field 'animal': \"판다\" is the animal of station 2 (PandaGps) too: "
         "each station's sign names its own"},
        {"a station without its animal", [&](auto& d) { d["stations"][0].erase("animal"); },
         "course.json: station 1 (RabbitGps): field 'animal': must name the station's animal (its sign and the course "
         "check show it)"},
        {"a typo'd key", [&](auto& d) { d["boundry"] = d["boundary"]; },
         "course.json: course: field 'boundry': is no field of the course (docs/course.schema.json lists them)"},
        {"a typo'd key in a list", [&](auto& d) { d["stations"][2]["lists"][1]["point"] = nlohmann::json::array(); },
         "course.json: station 3 (ElephantGps): field 'lists[1].point': is no field of the course "
         "(docs/course.schema.json lists them)"},
        {"no boundary", [&](auto& d) { d.erase("boundary"); },
         "course.json: course: field 'boundary': must outline the park: at least three [lat, lon] corners (the editor "
         "draws it over the park map)"},
        {"a boundary of two corners",
         [&](auto& d) {
             // Erasing shifts the remaining corners down, so index 0 twice removes the first two.
             d["boundary"].erase(0);
             d["boundary"].erase(0);
         },
         "course.json: course: field 'boundary': must outline the park: at least three [lat, lon] corners (the editor "
         "draws it over the park map)"},
        {"a list of 8000 points (220 KB; every pair was compared)",
         [&](auto& d) {
             auto& pts = d["stations"][3]["lists"][1]["points"];
             // A copy, not a reference: push_back may move the array's elements while the loop
             // still reads from it.
             const nlohmann::json first = pts[0];
             // Steps of 1e-7 degrees are about 1 cm, so even the last added point is only some 89
             // m from the first, well within the 500 m spread. What is wrong is the count, and it
             // has to be reported first.
             for (int i = 0; pts.size() < 8000; ++i) pts.push_back({first[0].get<double>() + 1e-7 * i, first[1]});
         },
         "course.json: station 4 (TigerGps): field 'lists[1].points': holds 8000 points, more than the 500 a list may "
         "hold"},
        // Each list as full as it may be, as a ring (every point on the hull): a point far from the
        // others is found as every pair would find it.
        {"full lists on a ring with one point far out",
         [&](auto& d) {
             for (auto& l : d["stations"][2]["lists"]) {
                 // Copied before the next statement replaces the array it comes from.
                 const nlohmann::json c = l["points"][0];
                 l["points"] = nlohmann::json::array();
                 // Fills the list to exactly the limit, which is still allowed; otherwise the
                 // count would be the first problem instead of the distance.
                 for (size_t i = 0; i < Course::kMaxPointsPerList; ++i) {
                     // One full turn shared out over the list: with 500 points, point 250 lies at
                     // half a turn, opposite point 0.
                     const double a = 6.283185307179586 * static_cast<double>(i) / Course::kMaxPointsPerList;
                     // 0.0004 degrees of latitude and 0.0005 of longitude are both about 45 m
                     // here, so the ring is nearly round and about 90 m across, far below the 500
                     // m limit.
                     l["points"].push_back(
                         {c[0].get<double>() + 0.0004 * std::sin(a), c[1].get<double>() + 0.0005 * std::cos(a)});
                 }
             }
             // Set after the loop, which would otherwise overwrite it. The message ends in a
             // space, so the distance and the point it is measured to are left open.
             point(d, 2, 2, 250) = {35.1990, 129.0392};
         },
         "course.json: station 3 (ElephantGps): field 'lists[2].points[250]': is "},
    };
    for (const Broken& c : cases) {
        // Loaded anew for each row, so that one row's damage does not reach the next.
        nlohmann::json doc = shippedCourse();
        c.edit(doc);
        auto problems = problemsOf(doc);
        // An assertion, not an expectation: front() on an empty vector below would be undefined,
        // so the test stops here.
        ASSERT_FALSE(problems.empty()) << c.what;
        const std::string want = c.message;
        // A message ending in a space is compared as a prefix, any other in full.
        EXPECT_EQ(want.back() == ' ' ? problems.front().substr(0, want.size()) : problems.front(), want) << c.what;
    }
}

// The park map picture and the guidance's small map: each fault of the option, named by file,
// object and field. Rows with the content folder also look at the picture file itself.
TEST(CourseCheck, ABrokenParkMapIsRejectedNamingTheFileObjectAndField) {
    const std::string fixture = std::string(ZT_CONTENT_DIR) + "/../tests/web/fixture/park-map";
    // The two points are opposite corners of a 900 x 1000 picture. 0.009 degrees of latitude over
    // 1000 px and 0.01 of longitude over 900 px both come to about a metre a pixel, with north up.
    const nlohmann::json sample = {{"picture", "park-map.png"},
                                   {"size", {900, 1000}},
                                   {"refs",
                                    {{{"x", 0}, {"y", 0}, {"lat", 35.1915}, {"lon", 129.0375}},
                                     {{"x", 900}, {"y", 1000}, {"lat", 35.1825}, {"lon", 129.0475}}}}};
    struct Row {
        const char* what;
        std::function<void(nlohmann::json&)> edit;  // on the shipped course with the sample map, option on
        // True passes the fixture folder, so the picture file itself is looked at; false passes an
        // empty folder name.
        bool withFolder;
        const char* message;
    };
    const Row rows[] = {
        {"the option as text", [](auto& d) { d["guidanceMap"] = "yes"; }, false,
         "course.json: course: field 'guidanceMap': must be true or false"},
        {"the option on without a picture", [](auto& d) { d.erase("map"); }, false,
         R"(course.json: course: field 'map': guidanceMap is on, but no park map picture is set ("map": {"picture", "size", "refs"}))"},
        {"a picture outside the content folder", [](auto& d) { d["map"]["picture"] = "../secret.png"; }, false,
         R"(course.json: map: field 'picture': must name a PNG or JPEG file in the content folder (e.g. "park-map.png"))"},
        {"a picture of another kind", [](auto& d) { d["map"]["picture"] = "park.gif"; }, false,
         R"(course.json: map: field 'picture': must name a PNG or JPEG file in the content folder (e.g. "park-map.png"))"},
        {"a picture that is not there", [](auto& d) { d["map"]["picture"] = "nowhere.png"; }, true,
         "course.json: map: field 'picture': nowhere.png: cannot be read"},

        {"a size that is not the picture's",
         [](auto& d) {
             // A valid size in itself, so it takes the real picture to refute it. The second
             // reference point, at x 900, now also lies off the stated width, but the size has to
             // be reported first.
             d["map"]["size"] = {800, 1000};
         },
         true, "course.json: map: field 'size': is 800 x 1000, the picture park-map.png is 900 x 1000"},
        {"a size of nothing",
         [](auto& d) {
             // Zero is just below the allowed 1 ... 20000, so the fault shows without opening the
             // picture.
             d["map"]["size"] = {0, 1000};
         },
         false, "course.json: map: field 'size': must be [width, height] in pixels, whole numbers 1 ... 20000"},
        {"one reference point", [](auto& d) { d["map"]["refs"].erase(1); }, false,
         R"(course.json: map: field 'refs': must be two reference points [{"x", "y", "lat", "lon"}, {...}])"},
        {"a reference point off the globe", [](auto& d) { d["map"]["refs"][1]["lat"] = 95; }, false,
         "course.json: map: field 'refs[1].lat': latitude 95 is off the globe (-90 ... 90)"},
        {"a reference point without x", [](auto& d) { d["map"]["refs"][0].erase("x"); }, false,
         "course.json: map: field 'refs[0].x': must be a number"},
        {"a reference point off the picture", [](auto& d) { d["map"]["refs"][0]["x"] = 1200; }, false,
         "course.json: map: field 'refs[0].x': 1200 is off the picture (0 ... 900)"},
        {"the reference points on one place",
         [](auto& d) {
             // The second point takes the first one's place on the ground but keeps its own pixel,
             // so the ground distance alone is at fault.
             d["map"]["refs"][1]["lat"] = 35.1915;
             d["map"]["refs"][1]["lon"] = 129.0375;
         },
         false,
         "course.json: map: field 'refs[1]': is 0 m from refs[0] on the ground; the two reference points lie at "
         "least 20 m apart"},
        {"the reference points on one pixel",
         [](auto& d) {
             // From (0, 0) to (5, 5) is the root of 50, about 7 px, under the least 20. On the
             // ground the points stay over a kilometre apart.
             d["map"]["refs"][1]["x"] = 5;
             d["map"]["refs"][1]["y"] = 5;
         },
         false,
         "course.json: map: field 'refs[1]': is 7 px from refs[0] on the picture; the two reference points lie at "
         "least 20 px apart"},
    };
    for (const Row& row : rows) {
        nlohmann::json doc = shippedCourse();
        // The sample and the option go in before the edit, so that a row can remove or spoil them.
        doc["map"] = sample;
        doc["guidanceMap"] = true;
        row.edit(doc);
        Course c;
        std::vector<std::string> problems;
        EXPECT_FALSE(Course::read(doc, "course.json", c, problems, row.withFolder ? fixture : ""));
        ASSERT_FALSE(problems.empty()) << row.what;
        EXPECT_EQ(problems.front(), row.message) << row.what;
    }
    // A pipe where the picture should be is refused at once, never waited on.
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char dir[] = "/tmp/zootrail-map-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        // Named as the sample's picture, so the check comes upon the pipe when it looks for that
        // file.
        const std::string fifo = std::string(dir) + "/park-map.png";
        // Opening a pipe for reading normally blocks until someone opens it for writing, and
        // nobody does here, so a plain open would hang the test.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        nlohmann::json doc = shippedCourse();
        doc["map"] = sample;
        Course c;
        std::vector<std::string> problems;
        EXPECT_FALSE(Course::read(doc, "course.json", c, problems, dir));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), "course.json: map: field 'picture': park-map.png: not a regular file");
        ::unlink(fifo.c_str());
        ::rmdir(dir);
    }
    // The sample is sound, with its picture; the option off needs no picture.
    nlohmann::json doc = shippedCourse();
    doc["map"] = sample;
    doc["guidanceMap"] = true;
    Course c;
    std::vector<std::string> problems;
    EXPECT_TRUE(Course::read(doc, "course.json", c, problems, fixture)) << problems.front();
    EXPECT_TRUE(c.hasMap && c.guidanceMap);
    // A fresh document drops the sample map, leaving the option off and no picture set by the
    // test.
    doc = shippedCourse();
    doc["guidanceMap"] = false;
    EXPECT_TRUE(problemsOf(doc).empty());
}

// The content check runs the course's check, and asks for a course when the list names none.
TEST(CourseCheck, TheContentCheckReportsTheCourse) {
    ClassRegistry classes;
    registerGameClasses(classes);
    auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    ASSERT_TRUE(opened) << opened.error();
    auto shipped = std::move(*opened);
    // Looks for the exact text anywhere in the list, since the lint covers the scenes as well and
    // the course's problem need not come first.
    auto has = [](const std::vector<std::string>& problems, const std::string& text) {
        for (auto& p : problems)
            if (p == text) return true;
        return false;
    };
    nlohmann::json doc = shippedCourse();
    doc["missions"][1]["lat"] = -95;
    // The shipped scenes stay as they are and the broken document goes in under "course", the name
    // shippedCourse looks it up by.
    auto broken = ContentLibrary::fromScenes(shipped->scenes(), {{"course", "course.json", doc}});
    EXPECT_TRUE(has(lintContent(classes, *broken),
                    "course.json: mission 2: field 'lat': latitude -95 is off the globe (-90 ... 90)"));
    // The same scenes with no document given, so the lint has no course to check and must ask for
    // one.
    auto none = ContentLibrary::fromScenes(shipped->scenes());
    EXPECT_TRUE(
        has(lintContent(classes, *none), "scenes.json: field 'data': names no course (\"course\": \"course.json\")"));
}

}  // namespace
}  // namespace zt
