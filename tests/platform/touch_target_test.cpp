// What a finger reaches: the topmost picture takes the touch, a bare label lets it through, and
// a control partly covered can still be pressed where it is free.
#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// A 200 x 100 button at the stage's centre, and what is drawn after it.
std::string sceneWith(const std::string& over) {
    return R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [
        {"name": "Go", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]})" +
           over + "]}]}";
}

struct ReachCase {
    const char* over;  // objects drawn after the button
    bool reaches;
    const char* centreTakenBy;  // what a finger at the button's centre lands on
};

class FingerReaches : public ::testing::TestWithParam<ReachCase> {};

TEST_P(FingerReaches, TheTopmostPictureTakesTheTouch) {
    test::World w;
    w.open({{"s", sceneWith(GetParam().over)}});
    w.frames(1);
    std::vector<UiItem> items;
    layoutUi(*w.engine, items);
    SceneObject* go = w.find("Canvas/Go");
    float x = 0, y = 0;
    EXPECT_EQ(fingerReaches(items, *go, &x, &y), GetParam().reaches);
    TouchTarget t = touchTargetAt(items, 360, 640);
    EXPECT_EQ(t.picture ? t.picture->path() : std::string("nothing"), GetParam().centreTakenBy);
    if (GetParam().reaches) {
        EXPECT_EQ(touchTargetAt(items, x, y).control, go);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FingerReaches,
    ::testing::Values(
        ReachCase{"", true, "Canvas/Go"},
        // A bare label over it passes the touch to the button.
        ReachCase{R"(, {"name": "Label", "size": [200, 100], "components": [{"type": "Text", "text": "x"}]})", true,
                  "Canvas/Go"},
        // A picture over the whole of it takes every touch.
        ReachCase{R"(, {"name": "Panel", "size": [400, 400], "components": [{"type": "Image"}]})", false,
                  "Canvas/Panel"},
        // A picture over its middle leaves its ends free.
        ReachCase{R"(, {"name": "Badge", "size": [60, 100], "components": [{"type": "Image"}]})", true, "Canvas/Badge"},
        // A hidden picture takes nothing.
        ReachCase{R"(, {"name": "Panel", "active": false, "size": [400, 400], "components": [{"type": "Image"}]})",
                  true, "Canvas/Go"}));

TEST(FingerReaches, NotAControlThatCannotBePressed) {
    test::World w;
    w.open({{"s", R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [
        {"name": "Off", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
        {"name": "Gone", "active": false, "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]}]}]})"}});
    w.frames(1);
    std::vector<UiItem> items;
    layoutUi(*w.engine, items);
    EXPECT_FALSE(fingerReaches(items, *w.find("Canvas/Off")));
    EXPECT_FALSE(fingerReaches(items, *w.find("Canvas/Gone")));
}

}  // namespace
}  // namespace zt
