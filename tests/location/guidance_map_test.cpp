// The guidance's small map: the two-point placement of the park map picture, the walked path's
// bound, what the map shows on and off the picture and without a fix, and the map on a station
// guidance screen with the course's option on (and its picture failing to load).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "location/guidance_map.h"
#include "location/picture_mapping.h"
#include "location/station_gps.h"
#include "location/walked_path.h"
#include "platform/content/library.h"
#include "platform/content/lint.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "platform/util/picture_size.h"
#include "shell/game_classes.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

const std::string kFixture = std::string(ZT_CONTENT_DIR) + "/../tests/web/fixture/park-map";
constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371008.8 * kPi / 180.0;

// The place `north` and `east` metres from (lat, lon).
MapReference offset(double lat, double lon, double north, double east, double x = 0, double y = 0) {
    return {x, y, lat + north / kMetresPerDegree, lon + east / (kMetresPerDegree * std::cos(lat * kPi / 180))};
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json shippedCourseDoc() {
    auto content = ContentLibrary::open(ZT_CONTENT_DIR);
    EXPECT_TRUE(content) << content.error();
    auto doc = content ? (*content)->document("course") : Outcome<const DataEntry*>(fault("no content"));
    return doc ? (*doc)->data : nlohmann::json();
}

// The shipped course with the sample park map picture and the option on.
nlohmann::json courseWithMap() {
    nlohmann::json doc = shippedCourseDoc();
    nlohmann::json map = readJson(kFixture + "/map.json");
    map.erase("comment");
    doc["map"] = map;
    doc["guidanceMap"] = true;
    return doc;
}

Course readCourse(const nlohmann::json& doc) {
    Course c;
    std::vector<std::string> problems;
    EXPECT_TRUE(Course::read(doc, "course.json", c, problems, kFixture)) << (problems.empty() ? "" : problems[0]);
    return c;
}

TEST(PictureMapping, PlacesAndTurnsThePictureByItsTwoReferencePoints) {
    const double lat = 35.19, lon = 129.04;
    struct Case {
        const char* what;
        MapReference a, b;
        double north, east;  // the probe, metres from a
        double x, y;         // where it lies on the picture
    };
    const Case cases[] = {
        // 1000 px across 500 m east: half a metre a pixel, north up.
        {"north up", {0, 0, lat, lon}, offset(lat, lon, 0, 500, 1000, 0), -100, 250, 500, 200},
        // The picture's down is east: it is turned a quarter to the left.
        {"turned", {0, 0, lat, lon}, offset(lat, lon, 0, 500, 0, 1000), 100, 0, 200, 0},
        {"turned, east", {0, 0, lat, lon}, offset(lat, lon, 0, 500, 0, 1000), 0, 100, 0, 200},
        // Reference points anywhere on the picture, at 2 m a pixel.
        {"shifted", {100, 50, lat, lon}, offset(lat, lon, -200, 0, 100, 150), 40, -20, 90, 30},
    };
    for (const Case& c : cases) {
        PictureMapping m;
        ASSERT_TRUE(PictureMapping::between(c.a, c.b, m)) << c.what;
        const MapReference probe = offset(lat, lon, c.north, c.east);
        const PicturePoint p = m.toPicture(probe.lat, probe.lon);
        EXPECT_NEAR(p.x, c.x, 0.05) << c.what;
        EXPECT_NEAR(p.y, c.y, 0.05) << c.what;
        double la = 0, lo = 0;
        m.toGlobe(p.x, p.y, la, lo);
        EXPECT_NEAR(la, probe.lat, 1e-10) << c.what;
        EXPECT_NEAR(lo, probe.lon, 1e-10) << c.what;
        // Both reference points map onto themselves.
        const PicturePoint b = m.toPicture(c.b.lat, c.b.lon);
        EXPECT_NEAR(b.x, c.b.x, 1e-6) << c.what;
        EXPECT_NEAR(b.y, c.b.y, 1e-6) << c.what;
    }
    PictureMapping m;
    EXPECT_FALSE(PictureMapping::between({10, 10, lat, lon}, offset(lat, lon, 50, 0, 10, 10), m)) << "one pixel";
    EXPECT_FALSE(PictureMapping::between({0, 0, lat, lon}, {100, 0, lat, lon}, m)) << "one place";
}

// The content check's picture size: PNG and JPEG headers, and what is neither.
TEST(PictureSize, ReadsPngAndJpegHeaders) {
    std::ifstream in(kFixture + "/park-map.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A JPEG: start, an APP0 segment of 16 bytes, then a baseline frame header 300 high, 400 wide.
    std::string jpeg = "\xff\xd8\xff\xe0";
    jpeg += std::string("\x00\x10", 2) + std::string(14, 'j');
    jpeg += std::string("\xff\xc0\x00\x11\x08\x01\x2c\x01\x90\x03", 10) + std::string(12, '\0');
    struct Case {
        const char* what;
        std::string head;
        bool ok;
        int w, h;
        const char* err;
    } cases[] = {
        {"the sample PNG", png, true, 900, 1000, ""},
        {"a JPEG", jpeg, true, 400, 300, ""},
        {"a JPEG cut before its frame", jpeg.substr(0, 20), false, 0, 0,
         "is a JPEG file without a frame header in its first 512 KiB"},
        {"a JPEG with a broken segment", std::string("\xff\xd8\x00\x00", 4) + std::string(20, 'x'), false, 0, 0,
         "is a broken JPEG file"},
        {"text", "<svg xmlns='http://www.w3.org/2000/svg'/>", false, 0, 0, "is neither a PNG nor a JPEG file"},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string err;
        EXPECT_EQ(pictureSize(c.head, w, h, err), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.what;
            EXPECT_EQ(h, c.h) << c.what;
        } else {
            EXPECT_EQ(err, c.err) << c.what;
        }
    }
}

TEST(WalkedPath, KeepsTheWholeWalkInBoundedRoom) {
    WalkedPath path;
    const double lat = 35.185, lon = 129.043;
    // Standing still with a jittery fix leaves one point.
    for (int i = 0; i < 50; ++i) {
        const MapReference p = offset(lat, lon, (i % 3) * 0.4, (i % 5) * 0.3);
        path.add(p.lat, p.lon);
    }
    EXPECT_EQ(path.points().size(), 1u);
    // Three kilometres east in one-metre steps.
    size_t most = 0;
    for (int m = 1; m <= 3000; ++m) {
        const MapReference p = offset(lat, lon, 0, m);
        path.add(p.lat, p.lon);
        most = std::max(most, path.points().size());
    }
    EXPECT_LE(most, WalkedPath::kMost);
    EXPECT_GT(path.step(), WalkedPath::kFirstStep) << "the grain coarsened";
    const auto& pts = path.points();
    EXPECT_NEAR(pts.front().targetLat, lat, 1e-12) << "the start stays";
    const MapReference end = offset(lat, lon, 0, 3000);
    EXPECT_LT(geo::distance(pts.back().targetLat, pts.back().targetLon, end.lat, end.lon), path.step())
        << "the newest point is near where the walk is";
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_GE(pts[i].targetLon, pts[i - 1].targetLon) << "in walking order at " << i;
    path.clear();
    EXPECT_TRUE(path.points().empty());
    EXPECT_EQ(path.step(), WalkedPath::kFirstStep);
}

TEST(GuidanceMapPlan, ShowsTheTargetAndThePlayerOnAndOffThePicture) {
    const Course course = readCourse(courseWithMap());
    ASSERT_TRUE(course.hasMap && course.guidanceMap);
    const ParkMap& map = course.map;
    const double mpp = map.mapping.metresPerPixel();
    const TargetGPS target = course.stations[0].lists[0].points[0];
    const MapReference nearby = offset(target.targetLat, target.targetLon, -60, 90);
    const std::vector<TargetGPS> walked = {{nearby.lat, nearby.lon}, {target.targetLat, target.targetLon}};
    struct Case {
        const char* what;
        bool hasPlayer;
        double north, east;  // the player, metres from the target
        float accuracy;
        bool youAtEdge, targetAtEdge;
        MapPlan::Hint hint;
        float angle;  // towards the player off the picture
    };
    const Case cases[] = {
        {"both on the picture", true, -60, 90, 8, false, false, MapPlan::Hint::None, 0},
        {"the player a kilometre west, off the picture", true, 0, -1000, 8, true, false, MapPlan::Hint::OffMap, -90},
        {"the player far south, off the picture", true, -2000, 0, 8, true, false, MapPlan::Hint::OffMap, 180},
        {"no fix yet", false, 0, 0, 0, false, false, MapPlan::Hint::Waiting, 0},
        {"location refused", false, 0, 0, 0, false, false, MapPlan::Hint::None, 0},
    };
    MapPlan plan;
    for (const Case& c : cases) {
        const MapReference you = offset(target.targetLat, target.targetLon, c.north, c.east);
        MapInputs in;
        in.map = &map;
        in.width = 660, in.height = 204;
        in.target = target;
        in.hasPlayer = c.hasPlayer;
        in.lookingForFix = c.hint != MapPlan::Hint::None || c.hasPlayer;
        in.lat = you.lat, in.lon = you.lon, in.accuracy = c.accuracy;
        in.path = &walked;
        planMap(in, plan);
        EXPECT_EQ(plan.hint, c.hint) << c.what;
        // The picture fills the map where it reaches; the marks stay inside what is drawn.
        EXPECT_GT(plan.drawR - plan.drawL, 0) << c.what;
        EXPECT_GE(plan.drawL, -330.01f) << c.what;
        EXPECT_LE(plan.drawR, 330.01f) << c.what;
        auto inside = [&](const MapMark& m) {
            return m.x >= plan.drawL + kMarkInset - 0.01f && m.x <= plan.drawR - kMarkInset + 0.01f &&
                   m.y >= plan.drawT + kMarkInset - 0.01f && m.y <= plan.drawB - kMarkInset + 0.01f;
        };
        EXPECT_TRUE(plan.target.shown && inside(plan.target)) << c.what;
        EXPECT_EQ(plan.target.atEdge, c.targetAtEdge) << c.what;
        EXPECT_EQ(plan.player.shown, c.hasPlayer) << c.what;
        if (!c.hasPlayer) {
            EXPECT_EQ(plan.accuracy, 0) << c.what;
            continue;
        }
        EXPECT_TRUE(inside(plan.player)) << c.what;
        EXPECT_EQ(plan.player.atEdge, c.youAtEdge) << c.what;
        if (c.youAtEdge) {
            EXPECT_NEAR(std::remainder(plan.player.angle - c.angle, 360.0), 0, 25) << c.what;
            EXPECT_EQ(plan.accuracy, 0) << c.what;
        } else {
            // South-east of the target on the screen too, at the view's own scale.
            const float s = static_cast<float>((plan.drawR - plan.drawL) / (plan.picR - plan.picL));
            EXPECT_NEAR(plan.player.x - plan.target.x, 90 / mpp * s, 3) << c.what;
            EXPECT_NEAR(plan.player.y - plan.target.y, 60 / mpp * s, 3) << c.what;
            EXPECT_NEAR(plan.accuracy, c.accuracy / mpp * s, 0.5) << c.what;
            EXPECT_EQ(plan.path.size(), walked.size()) << c.what;
        }
    }

    // Standing on the target, the view still spans the least it shows, never a few metres.
    MapInputs in;
    in.map = &map;
    in.width = 660, in.height = 204;
    in.target = target;
    in.hasPlayer = true;
    in.lat = target.targetLat, in.lon = target.targetLon;
    planMap(in, plan);
    EXPECT_GE((plan.picB - plan.picT) * mpp, kMinSpanMetres - 0.5);
    EXPECT_NEAR(plan.player.x, plan.target.x, 0.01);

    // A target off the picture waits at its edge, pointing north.
    const MapReference far = offset(target.targetLat, target.targetLon, 3000, 0);
    in.target = {far.lat, far.lon};
    planMap(in, plan);
    EXPECT_TRUE(plan.target.atEdge);
    EXPECT_NEAR(std::remainder(plan.target.angle, 360.0), 0, 25);
    EXPECT_FALSE(plan.player.atEdge);
}

std::string stationScene() {
    return R"({"objects": [
        {"name": "Guide", "components": [{"type": "GpsCalc"}, {"type": "RabbitGps", "meterText": "Canvas/Meter",
            "compass": "Canvas/Needle", "serachBtn": "Canvas/Btn", "serachText": "Canvas/Searching", "alarm": "Alarm",
            "playTime": 0, "resetTime": 3, "lat": "Canvas/Lat", "lon": "Canvas/Lon"}]},
        {"name": "Alarm", "components": [{"type": "AudioSource", "clip": "Sound/Alarm"}]},
        {"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [
            {"name": "Meter", "position": [0, 200], "size": [600, 90], "components": [{"type": "Text"}]},
            {"name": "Lat", "components": [{"type": "Text"}]}, {"name": "Lon", "components": [{"type": "Text"}]},
            {"name": "Needle"}, {"name": "Btn", "active": false}, {"name": "Searching"},
            {"name": "Map", "position": [0, -528], "size": [660, 204],
             "components": [{"type": "ScrollView", "scrolling": false}, {"type": "GuidanceMap", "guide": "Guide"}]}]}]})";
}

struct MapScreen : ::testing::Test {
    void open(const nlohmann::json& course) {
        w.documents = {{"course", "course.json", course}};
        w.openCourse({{"g", stationScene()}});
        w.play().num1 = true;
        w.load("g");
        w.frames(1);
    }
    void at(const MapReference& p) {
        w.location.report(p.lat, p.lon);
        w.location.setAccuracy(6);
        w.location.start(0.1f, 0.1f);
        w.frames(2);
    }
    GuidanceMap& map() { return *w.find("Canvas/Map")->get<GuidanceMap>(); }
    size_t walkedShown() {
        size_t n = 0;
        for (SceneObject* c : w.find("Canvas/Map")->children()) n += c->name() == "Walked" && c->activeSelf();
        return n;
    }
    test::CourseWorld w;
};

TEST_F(MapScreen, ShowsThePictureTheTargetThePlayerAndThePathWalked) {
    open(courseWithMap());
    ASSERT_TRUE(map().shown());
    EXPECT_TRUE(w.shown("Canvas/Map/Target"));
    EXPECT_FALSE(w.shown("Canvas/Map/You")) << "no fix yet";
    EXPECT_TRUE(w.shown("Canvas/Map/Hint"));
    EXPECT_EQ(w.find("Canvas/Map/Hint/Label")->get<Text>()->text, GuidanceMap::kWaiting);
    EXPECT_EQ(w.find("Canvas/Map/Picture")->get<Renderer>()->sprite, "park-map.png");

    const TargetGPS target = w.engine->findFirst<StationGps>()->target();
    for (int m = 100; m >= 40; m -= 10) at(offset(target.targetLat, target.targetLon, -m, 0));
    EXPECT_TRUE(w.shown("Canvas/Map/You"));
    EXPECT_FALSE(w.shown("Canvas/Map/Hint"));
    EXPECT_EQ(w.play().walked.points().size(), 7u) << "seven fixes ten metres apart";
    EXPECT_EQ(walkedShown(), map().plan().path.size()) << "the points in view";
    EXPECT_GE(walkedShown(), 2u);
    // The dot is where the plan puts it: south of the target (lower on the screen).
    const SceneObject* you = w.find("Canvas/Map/You");
    EXPECT_NEAR(you->local().position.x, map().plan().player.x, 0.01);
    EXPECT_NEAR(you->local().position.y, -map().plan().player.y, 0.01);
    EXPECT_LT(you->local().position.y, w.find("Canvas/Map/Target")->local().position.y);

    // The path is the visit's: another guidance screen shows it too.
    w.load("g");
    w.frames(2);
    EXPECT_EQ(w.play().walked.points().size(), 7u);
    EXPECT_GE(walkedShown(), 2u);

    // Off the picture: an arrow at the edge and the hint.
    at(offset(target.targetLat, target.targetLon, 0, -3000));
    at(offset(target.targetLat, target.targetLon, 0, -3000.01));
    EXPECT_FALSE(w.shown("Canvas/Map/You"));
    EXPECT_TRUE(w.shown("Canvas/Map/OffMap"));
    EXPECT_EQ(w.find("Canvas/Map/Hint/Label")->get<Text>()->text, GuidanceMap::kOffMap);
}

TEST_F(MapScreen, APictureThatDoesNotLoadLeavesTheGuidanceAsItWas) {
    open(courseWithMap());
    ASSERT_TRUE(map().shown());
    w.engine->pictureFailed("park-map.png");
    w.frames(1);
    EXPECT_FALSE(map().shown());
    for (SceneObject* c : w.find("Canvas/Map")->children()) EXPECT_FALSE(c->activeSelf()) << c->name();
    EXPECT_EQ(w.count(Event::Error, "picture 'park-map.png' did not load"), 1u);
    EXPECT_FALSE(w.find("Canvas/Meter")->get<Text>()->text.empty()) << "the guidance goes on";
}

TEST_F(MapScreen, TheShippedCourseShowsNoMap) {
    open(shippedCourseDoc());
    EXPECT_FALSE(map().shown());
    EXPECT_TRUE(w.find("Canvas/Map")->children().empty());
}

// Every guidance screen of the shipped content with the map on: the layout check finds nothing
// wrong with the map or what it shows.
TEST(GuidanceMapLayout, TheShippedScreensTakeTheMap) {
    ClassRegistry classes;
    registerGameClasses(classes);
    auto shipped = ContentLibrary::open(ZT_CONTENT_DIR);
    ASSERT_TRUE(shipped) << shipped.error();
    auto withMap = ContentLibrary::fromScenes((*shipped)->scenes(), {{"course", "course.json", courseWithMap()}});
    withMap->texts() = (*shipped)->texts();
    for (const std::string& p : lintContent(classes, *withMap)) EXPECT_EQ(p.find("Map"), std::string::npos) << p;
}

}  // namespace
}  // namespace zt
