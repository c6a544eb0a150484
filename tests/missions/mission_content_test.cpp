// What Mission Mode's scene must provide is checked when it loads, naming file, object, field.
#include <fstream>
#include <sstream>

#include "location/course.h"
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

// Checks that the mission scene is refused at load when a list is short, misordered or lacks a
// needed part, and that the guidance aims at the spots of the course file. The content tests read
// the shipped scene as JSON, damage one thing, open the result in a new world and look in the
// error journal. The guidance tests use a scene that is already open and move the simulated
// receiver. Damage must be done before open, because that is when the checks run.
nlohmann::json shippedScene() {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/scenes/mission_mode.json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
}

// Searches the scene depth first and returns a reference into it, so assigning or erasing through
// the result edits the scene itself. An object with the right name but no such component does not
// end the search. If nothing matches it throws, so a renamed object fails the test instead of
// leaving the scene undamaged.
nlohmann::json& component(nlohmann::json& scene, const std::string& object, const std::string& type) {
    std::function<nlohmann::json*(nlohmann::json&)> walk = [&](nlohmann::json& o) -> nlohmann::json* {
        if (o["name"] == object)
            for (auto& c : o["components"])
                if (c["type"] == type) return &c;
        // Asked with contains because operator[] on a missing key would add a null "children" to
        // the scene under test.
        if (o.contains("children"))
            for (auto& ch : o["children"])
                if (auto* f = walk(ch)) return f;
        return nullptr;
    };
    for (auto& o : scene["objects"])
        if (auto* f = walk(o)) return *f;
    throw std::runtime_error("no " + type + " on " + object);
}

// Each row cuts one list to one entry less than its missions need and expects a message with both
// numbers. For hearts, keep 2 must give "exactly 3 entries, has 2".
TEST(MissionContent, ListsShortOfWhatTheMissionsNeedFailAtLoad) {
    struct Case {
        const char* object;
        const char* type;
        const char* field;
        size_t keep;
        const char* message;
    };
    const Case cases[] = {
        {"MissionManager", "MissionCards", "positions", 8, "positions\': needs at least 9 entries, has 8"},
        {"MissionManager", "MissionAnswers", "posList", 5, "posList\': needs at least 6 entries, has 5"},
        {"MissionManager", "MissionManager", "hearts", 2, "hearts\': needs exactly 3 entries, has 2"},
        {"MissionManager", "MissionAnimals", "box4", 3, "box4\': needs exactly 4 entries, has 3"},
        {"MissionManager", "MissionFalling", "m4BtnList", 13, "m4BtnList\': needs exactly 14 entries, has 13"},
        {"MissionManager", "MissionManager", "clearGameList", 7, "clearGameList\': needs exactly 8 entries, has 7"},
        {"Car", "CarController", "naviList", 9, "naviList\': needs exactly 10 arrows, has 9"},
    };
    for (const Case& c : cases) {
        nlohmann::json scene = shippedScene();
        auto& list = component(scene, c.object, c.type)[c.field];
        // Drops everything from index keep on. The list must hold at least keep entries, or the
        // start iterator would lie past the end.
        list.erase(list.begin() + static_cast<long>(c.keep), list.end());
        // A new world for each row, so errors[0] belongs to this row's damage and not to an
        // earlier one.
        World w;
        w.open({{"mission_mode", scene.dump()}});
        auto errors = w.journal(Event::Error);
        ASSERT_FALSE(errors.empty()) << c.field;
        EXPECT_NE(errors[0].find("mission_mode.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(std::string("object '")), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(w.engine->findFirst<MissionManager>(), nullptr);  // the scene is not half built
    }
}

// The clear banner is a part of its own on the run's object; without it no mission could end.
TEST(MissionContent, TheRunWantsItsClearBanner) {
    nlohmann::json scene = shippedScene();
    for (auto& o : scene["objects"])
        if (o["name"] == "MissionManager") {
            auto& parts = o["components"];
            // The size is read again on each turn, so the loop still ends correctly once the erase
            // has shortened the list.
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i]["type"] == "MissionBanner") parts.erase(i);
        }
    World w;
    w.open({{"mission_mode", scene.dump()}});
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("mission_mode.json: object 'MissionManager': field 'MissionManager.MissionBanner': the "
                             "clear banner must be a part on this object"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(w.engine->findFirst<MissionManager>(), nullptr);
}

TEST(MissionContent, MissionsMustBeListedInTheirOrder) {
    nlohmann::json scene = shippedScene();
    auto& list = component(scene, "MissionManager", "MissionManager")["clearGameList"];
    // Swapping keeps the count at 8, so the length check passes and only the order check can
    // object. Entries count from 0 and missions from 1: entry 2 should be "Mission 3" but now
    // holds the sixth, and it is the first wrong one met.
    std::swap(list[2], list[5]);
    World w;
    w.open({{"mission_mode", scene.dump()}});
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("clearGameList': entry 2 must be the object named \"Mission 3\""), std::string::npos)
        << errors[0];
}

using MissionGuidance = MissionFixture;

TEST_F(MissionGuidance, TheNeedleClosesOnTheTargetAndTheLineShowsWholeMetres) {
    auto* g = w.engine->findFirst<MissionModeGPS>();
    const TargetGPS& t = g->missionGPS(current());
    // About 111 m due south of the spot.
    w.location.report(static_cast<float>(t.targetLat - 0.001), static_cast<float>(t.targetLon));
    w.frames(1);
    const std::string metres = at("Canvas/GPS/Meter")->get<Text>()->text;
    // Measured from the position the play state holds, since that is what the guidance works with;
    // the metres are then narrowed and rounded down as the line does it.
    double d = geo::distance(t.targetLat, t.targetLon, lm()->myLat, lm()->myLon);
    EXPECT_EQ(metres, std::to_string(static_cast<long long>(std::floor(static_cast<float>(d)))));
    w.compass.heading = 30;
    float wanted = geo::AngleFromCoordinate(static_cast<float>(lm()->myLat), static_cast<float>(lm()->myLon),
                                            static_cast<float>(t.targetLat), static_cast<float>(t.targetLon)) +
                   30;
    w.frames(120);
    // Compares where the needle's tip points and not its angle or quaternion: 359.9 and 0.1
    // degrees are nearly the same direction, and a quaternion and its negative are the same
    // rotation.
    Vec3 needle = at("Canvas/GPS/Compass")->local().rotation.rotate({0, 1, 0});
    Vec3 want = Quat::fromEuler({0, 0, wanted}).rotate({0, 1, 0});
    EXPECT_NEAR(needle.x, want.x, 1e-3);
    EXPECT_NEAR(needle.y, want.y, 1e-3);
    // Drawing the same mission again leaves the target where it was.
    double lat = g->targetLat;
    mm()->RandomMission();
    EXPECT_EQ(g->targetLat, lat);
}

// Mission Mode's guidance arrives by the rule every guidance uses: a position within the radius.
TEST_F(MissionGuidance, AtTheSpotByTheOneArrivalRule) {
    auto* g = w.engine->findFirst<MissionModeGPS>();
    const TargetGPS& t = g->missionGPS(current());
    // The radius lies between the two distances tried: 111 m is outside 20 m and 11 m is inside.
    lm()->myDis = 20;
    w.location.report(t.targetLat - 0.001, t.targetLon);  // about 111 m south
    w.frames(1);
    EXPECT_FALSE(g->atSpot());
    w.location.report(t.targetLat - 0.0001, t.targetLon);  // about 11 m
    w.frames(1);
    EXPECT_TRUE(g->atSpot());
    w.location.enabledByUser = false;  // location switched off there: no position, no arrival
    // The device has not moved from the spot 11 m away, so only the loss of the position can turn
    // the arrival off.
    w.location.setStatus(LocationStatus::Stopped);
    w.frames(1);
    EXPECT_FALSE(g->atSpot());
}

// The eight spots are the course's missions, in order, whatever the mission scene holds.
TEST_F(MissionGuidance, TheEightSpotsAreTheCoursesMissions) {
    auto read = Course::of(*w.content);
    ASSERT_TRUE(read) << read.error();
    const Course& course = *read;
    ASSERT_EQ(course.missions.size(), 8u);
    auto* g = w.engine->findFirst<MissionModeGPS>();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(g->missionGPS(n).targetLat, course.missions[n - 1].targetLat) << n;
        EXPECT_EQ(g->missionGPS(n).targetLon, course.missions[n - 1].targetLon) << n;
        // Guards the two checks above, which would also pass if both sides had been left at zero.
        EXPECT_NE(g->missionGPS(n).targetLat, 0) << n;
    }
}

TEST(MissionGuidanceSpots, AMovedSpotMovesTheMissionsTarget) {
    World w;
    // Index 2 is mission 3. The course document is edited before open, as the spots are read from
    // it and not from the mission scene.
    w.documents.front().data["missions"][2]["lat"] = 35.19;  // moved north, still inside the park
    w.open({{"mission_mode", shippedScene().dump()}});
    auto* g = w.engine->findFirst<MissionModeGPS>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->missionGPS(3).targetLat, 35.19);
}

}  // namespace
}  // namespace zt::test
