// The guidance's status line: what it tells the player for each state of the location service,
// the compass and the network, and what it hides while there is no position.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/fix_filter.h"
#include "platform/ui/controls.h"
#include "platform/ui/location_status.h"
#include "platform/ui/tester_only.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// The tests build small JSON scenes, set the world's services or settings, step frames and read
// the scene's objects back. The first walks a table of service states and compares the Status
// text, the Distance object and the compass needle or its note with what each row expects. The
// second runs the same scene in an engine of its own over FilteredLocation, where a fix can arrive
// and still not become the position. The last one is separate: it checks which values of a setting
// make TesterOnly show its object.
constexpr const char* kScene = R"({"objects": [
    {"name": "Guide", "components": [{"type": "LocationStatusLine", "line": "Status", "whileNoPosition": ["Distance"],
        "needle": "Compass/Needle", "needleNote": "Compass/Note"}]},
    {"name": "Status", "components": [{"type": "Text"}]},
    {"name": "Distance", "components": [{"type": "Text", "text": "13464314 미터"}]},
    {"name": "Compass", "children": [{"name": "Needle"}, {"name": "Note", "active": false,
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})";

struct Case {
    const char* what;
    bool enabled = true;
    bool start = true;  // the guidance has started the service
    bool failed = false;
    bool fix = true;
    // Used only when fix is true. In the table 5 adds nothing to the line, while 45 puts the
    // figure there and still leaves the position shown.
    float accuracy = 5;
    bool compass = true;
    bool offline = false;
    std::vector<std::string> says;  // each must be in the line; none: the line is hidden
    bool position = true;
};

TEST(LocationStatusLine, TellsWhatIsWrongAndHidesWhatCannotBeTrusted) {
    using L = LocationStatusLine;
    // The rows are filled by position, so a field added in the middle of Case shifts the values
    // after it. The last row checks that three faults share one line instead of the first hiding
    // the others.
    const Case cases[] = {
        {"all well", true, true, false, true, 5, true, false, {}, true},
        {"location refused", false, true, false, false, 5, true, false, {L::kRefused}, false},
        {"waiting for the first fix", true, true, false, false, 5, true, false, {L::kWaiting}, false},
        {"the service failed", true, true, true, false, 5, true, false, {L::kFailed}, false},
        {"poor accuracy, with the figure", true, true, false, true, 45, true, false, {"오차 약 45 m"}, true},
        {"no compass", true, true, false, true, 5, false, false, {L::kNoCompass}, true},
        {"offline", true, true, false, true, 5, true, true, {L::kOffline}, true},
        {"refused, no compass and offline at once",
         false,
         true,
         false,
         false,
         5,
         false,
         true,
         {L::kRefused, L::kNoCompass, L::kOffline},
         false},
    };
    for (const Case& c : cases) {
        test::World w;
        w.location.enabledByUser = c.enabled;
        // Armed before the start further down, since that is the call meant to fail.
        w.location.failNextStart = c.failed;
        w.compass.present = c.compass;
        w.network.reach = c.offline ? Reachability::NotReachable : Reachability::ViaLocalArea;
        // The fix is reported before the scene opens and before the service starts, and the rows
        // with a fix still expect the position to be there.
        if (c.fix) {
            w.location.setAccuracy(c.accuracy);
            w.location.report(35.18, 129.04, 1);
        }
        w.open({{"s", kScene}});
        if (c.start) w.location.start(1, 1);
        w.frames(2);
        const std::string line = w.find("Status")->get<Text>()->text;
        EXPECT_EQ(w.find("Status")->activeSelf(), !c.says.empty()) << c.what << ": " << line;
        for (const std::string& s : c.says) EXPECT_NE(line.find(s), std::string::npos) << c.what << ": " << line;
        EXPECT_EQ(w.find("Distance")->activeSelf(), c.position) << c.what;
        // Either lack swaps the needle for its note, but a missing position outranks a missing
        // compass: the last row has neither and expects kNeedleNoPosition.
        const bool note = !c.position || !c.compass;
        EXPECT_EQ(w.find("Compass/Needle")->activeSelf(), !note) << c.what;
        EXPECT_EQ(w.find("Compass/Note")->activeSelf(), note) << c.what;
        if (note) {
            EXPECT_EQ(w.find("Compass/Note/Label")->get<Text>()->text,
                      c.position ? L::kNeedleNoCompass : L::kNeedleNoPosition)
                << c.what;
        }
    }
}

TEST(LocationStatusLine, ADroppedCoarseFixIsToldWhileThePositionIsAwaited) {
    test::World w;
    w.open({{"s", kScene}});
    FilteredLocation filtered(w.location, {});
    // The same scene over the filtered service, as the web host runs it.
    Services svc = w.engine->services();
    // Only the location is exchanged; classes and content are still the world's. The engine works
    // on w and filtered, so both are declared before it and destroyed after it.
    svc.location = &filtered;
    Engine e(w.classes, *w.content, svc);
    e.buildScene("s");
    filtered.start(1, 1);
    w.location.setAccuracy(480);
    // The filter does not take a fix of 480 m, yet its figure must reach the line. Unfiltered, the
    // 45 m row above keeps Distance shown; here it stays hidden.
    w.location.report(35.18, 129.04, 1);
    e.frame();
    const std::string line = e.find("Status")->get<Text>()->text;
    EXPECT_NE(line.find("오차 약 480 m"), std::string::npos) << line;
    EXPECT_FALSE(e.find("Distance")->activeSelf()) << "a fix that was not taken is no position";
    w.location.setAccuracy(6);
    // A fix of 6 m is taken, and one frame must both clear the message about the dropped one and
    // bring Distance back.
    w.location.report(35.18, 129.04, 2);
    e.frame();
    EXPECT_FALSE(e.find("Status")->activeSelf());
    EXPECT_TRUE(e.find("Distance")->activeSelf());
}

TEST(TesterOnly, ShownOnlyWhenTheTestersSettingIsOn) {
    for (const char* value : {"", "1", "0"}) {
        test::World w;
        if (*value) w.settings.set("testers", value);
        w.open({{"s", R"({"objects": [{"name": "T", "components": [{"type": "TesterOnly", "objects": ["Lines"]}]},
                                      {"name": "Lines"}]})"}});
        w.frames(1);
        // Having the setting is not enough: "0" must leave Lines hidden just as surely as "1"
        // shows it.
        EXPECT_EQ(w.find("Lines")->activeSelf(), std::string(value) == "1") << "testers=" << value;
    }
}

}  // namespace
}  // namespace zt
