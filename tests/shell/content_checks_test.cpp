// Scene values the course's Parts need present or in range fail when the scene loads, naming the
// file, the object and the field, instead of failing at play time.
#include <gtest/gtest.h>

#include "tests/support/course_world.h"

namespace zt {
namespace {

// Opens one faulty scene per table row and checks that it is refused with the right error. A row
// pairs a fragment of scene text with the full message expected for it. The test body wraps the
// fragment into a complete scene, opens it, and then reads the error journal and the name of the
// active scene. It runs no frames of its own between opening and checking, because the error has
// to be there as soon as the load was tried.
struct BadValue {
    // Comma-separated objects without the enclosing brackets, which the test adds. A row lists
    // several objects when a field has to refer to another one by name.
    const char* objects;  // the scene's objects
    // Compared as a whole, so the wording counts as well as the names. It starts with "bad.json"
    // because the test names its scene "bad".
    const char* message;
};

class CourseContentChecks : public ::testing::TestWithParam<BadValue> {};

TEST_P(CourseContentChecks, FailAtLoadNamingFileObjectAndField) {
    test::CourseWorld w;
    w.openCourse({{"bad", std::string(R"({"objects": [)") + GetParam().objects + "]}"}});
    auto errors = w.journal(Event::Error);
    // ASSERT stops the test here on an empty journal, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(errors.empty());
    // Takes the last error, so messages journalled earlier do not disturb the comparison.
    EXPECT_EQ(errors.back(), GetParam().message);
    // Reporting is not enough: the refused scene must not become the active one either.
    EXPECT_NE(w.engine->activeScene(), "bad");
}

// Rows fill in other fields with usable values so that the error concerns the field under test.
// For example, "say" has 1 entry where 2 are needed, and the list ["X", null] fails at [1] because
// entries count from 0. The "greater than 0" rows use exactly 0, the nearest value that must be
// refused, and latitude 95 lies beyond the pole at 90.
INSTANTIATE_TEST_SUITE_P(
    Table, CourseContentChecks,
    ::testing::Values(
        BadValue{R"({"name": "Map", "components": [{"type": "StageManager"}]})",
                 "bad.json: object 'Map': field 'StageManager.flowchart': must be wired to an object"},
        BadValue{R"({"name": "F", "components": [{"type": "Flowchart"}]}, {"name": "J"},
                    {"name": "Map", "components": [{"type": "StageManager", "flowchart": "F", "jumpButton": "J",
                     "lock2": "J"}]})",
                 "bad.json: object 'Map': field 'StageManager.lock3': must be wired to an object"},
        BadValue{R"({"name": "R", "components": [{"type": "StageController", "stage": []}]})",
                 "bad.json: object 'R': field 'StageController.stage': needs at least 1 entry, has 0"},
        BadValue{R"({"name": "X"}, {"name": "W", "components": [{"type": "IndexWindow", "parnet": "X",
                    "window": "X", "imageList": ["X", null]}]})",
                 "bad.json: object 'W': field 'IndexWindow.imageList[1]': must be wired to an object"},
        BadValue{R"({"name": "F", "components": [{"type": "Flowchart"}]}, {"name": "X"},
                    {"name": "W", "components": [{"type": "Waring", "flow": "F", "effect": "X", "boobi1": "X",
                     "boobi2": "X", "text": "X", "button": "X", "waring": "X", "say": ["X"],
                     "guide": ["X", "X", "X", "X"]}]})",
                 "bad.json: object 'W': field 'Waring.say': needs at least 2 entries, has 1"},
        BadValue{R"({"name": "C", "components": [{"type": "ARcamera"}]},
                    {"name": "G", "components": [{"type": "GameMaterialController", "arc": "C", "atgBlock": ""}]})",
                 "bad.json: object 'C': field 'ARcamera.fc': must be wired to an object"},
        BadValue{
            R"({"name": "I", "components": [{"type": "Image"}]}, {"name": "F", "components": [{"type": "Flowchart"}]},
                    {"name": "H", "components": [{"type": "ARtageted_Game", "fill": "I", "fc": "F",
                     "targetBlock": "B", "enableSpeed": 0}]})",
            "bad.json: object 'H': field 'ARtageted_Game.enableSpeed': must be greater than 0"},
        BadValue{R"({"name": "O", "components": [{"type": "FPSCheck", "Red": 2}]})",
                 "bad.json: object 'O': field 'FPSCheck.Red': must be between 0 and 1"},
        BadValue{R"({"name": "G", "components": [{"type": "GoalGPS", "targetLat": 95, "targetLon": 129}]})",
                 "bad.json: object 'G': field 'GoalGPS.targetLat': targetLat and targetLon must be a position"},
        BadValue{R"({"name": "T", "components": [{"type": "Text"}]}, {"name": "X"},
                    {"name": "A", "components": [{"type": "AudioSource"}]},
                    {"name": "D", "components": [{"type": "DistanceUpdate", "coordinate": "T", "_compass": "X",
                     "Search_Btn": "X", "Search_text": "X", "siren": "A", "animalDis": 20, "returnTime": 0}]})",
                 "bad.json: object 'D': field 'DistanceUpdate.returnTime': must be greater than 0"},
        BadValue{R"({"name": "G", "components": [{"type": "RabbitGps"}]})",
                 "bad.json: object 'G': field 'RabbitGps.gpsCalc': needs a GpsCalc on the same object"},
        BadValue{R"({"name": "Meter", "components": [{"type": "Text"}]}, {"name": "N"},
                    {"name": "A", "components": [{"type": "AudioSource"}]},
                    {"name": "G", "components": [{"type": "GpsCalc"}, {"type": "TigerGps", "meterText": "Meter",
                     "compass": "N", "serachBtn": "N", "serachText": "N", "alarm": "A", "lat": "Meter",
                     "lon": "Meter", "resetTime": 0}]})",
                 "bad.json: object 'G': field 'TigerGps.resetTime': must be greater than 0"}));

}  // namespace
}  // namespace zt
