// A finger on the stage: raw pointer events reach what is drawn on top, and drag sliders and
// scroll views, by the same rules on every host.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/touch_input.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// Stage coordinates are y down from the top; scene positions are y up from the bottom (1280).
constexpr float kH = Engine::kStageHeight;

class Touch : public ::testing::Test {
protected:
    void SetUp() override {
        w.open({{"main", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Go", "position": [200, 1080, 0], "size": [200, 100],
             "components": [{"type": "Button"}, {"type": "Image"}],
             "children": [{"name": "Label", "size": [200, 100], "components": [{"type": "Text", "text": "가자"}]}]},
            {"name": "Under", "position": [500, 1080, 0], "size": [200, 100], "components": [{"type": "Button"}]},
            {"name": "Cover", "position": [500, 1080, 0], "size": [220, 120], "components": [{"type": "Image"}]},
            {"name": "Volume", "position": [360, 800, 0], "size": [400, 40],
             "components": [{"type": "Slider", "minValue": 0, "maxValue": 10}]},
            {"name": "List", "position": [360, 400, 0], "size": [400, 300],
             "components": [{"type": "ScrollView", "content": "Rows"}, {"type": "Image"}],
             "children": [{"name": "Rows", "size": [400, 900], "position": [0, -300, 0],
                           "components": [{"type": "Image"}]}]}]}]})"}});
        w.frames(1);
    }
    test::World w;
    TouchInput touch;
};

TEST_F(Touch, ALabelPassesTheTouchToItsButtonAndAPictureOnTopTakesIt) {
    EXPECT_EQ(touch.down(*w.engine, 200, kH - 1080), TouchInput::Hit::Button);
    EXPECT_EQ(TouchInput::topmostAt(*w.engine, 200, kH - 1080), w.find("Canvas/Go"));
    // "Under" is covered by a later-drawn picture: the picture takes the touch, nothing is pressed.
    EXPECT_EQ(TouchInput::topmostAt(*w.engine, 500, kH - 1080), w.find("Canvas/Cover"));
    EXPECT_EQ(touch.down(*w.engine, 500, kH - 1080), TouchInput::Hit::Nothing);
    // Beside everything: nothing.
    EXPECT_EQ(touch.down(*w.engine, 20, 20), TouchInput::Hit::Nothing);
}

TEST_F(Touch, ASliderFollowsTheFingerWithinItsRange) {
    auto* sl = w.find("Canvas/Volume")->get<Slider>();
    // The slider spans x 160..560 on the stage.
    ASSERT_EQ(touch.down(*w.engine, 260, kH - 800), TouchInput::Hit::Slider);
    EXPECT_FLOAT_EQ(sl->value, 2.5f);
    touch.move(*w.engine, 460, kH - 700);  // off the bar vertically still drags
    EXPECT_FLOAT_EQ(sl->value, 7.5f);
    touch.move(*w.engine, 900, kH - 800);
    EXPECT_FLOAT_EQ(sl->value, 10.0f);
    touch.up();
    touch.move(*w.engine, 160, kH - 800);  // after the finger lifted nothing follows
    EXPECT_FLOAT_EQ(sl->value, 10.0f);
}

TEST_F(Touch, AScrollViewsContentFollowsTheFingerButNeverUncoversTheView) {
    SceneObject* rows = w.find("Canvas/List/Rows");
    // View: stage y 730..1030; content 900 high, its top at the view's top.
    ASSERT_FLOAT_EQ(uiRect(*rows).top(), uiRect(*w.find("Canvas/List")).top());
    ASSERT_EQ(touch.down(*w.engine, 360, 900), TouchInput::Hit::ScrollView);
    touch.move(*w.engine, 360, 700);  // up by 200: the content moves up by 200
    EXPECT_FLOAT_EQ(uiRect(*rows).top(), 730 - 200);
    touch.move(*w.engine, 360, -1000);  // far up: the content's bottom stops at the view's bottom
    EXPECT_FLOAT_EQ(uiRect(*rows).top() + 900, 1030);
    touch.move(*w.engine, 360, 2000);  // far down: its top stops at the view's top
    EXPECT_FLOAT_EQ(uiRect(*rows).top(), 730);
    touch.up();
}

TEST_F(Touch, ADisabledControlTakesTheTouchButDoesNothing) {
    w.find("Canvas/Volume")->get<Slider>()->interactable = false;
    EXPECT_EQ(touch.down(*w.engine, 260, kH - 800), TouchInput::Hit::Nothing);
    EXPECT_FLOAT_EQ(w.find("Canvas/Volume")->get<Slider>()->value, 0.0f);
}

// A press belongs to the screen it began on. Two screens with their back buttons at one place,
// as the game's are: a quick second tap after the first changed the screen is not taken by the
// new screen (it went two screens back before), and a drag begun before a scene change ends with it.
class TouchAcrossScreens : public ::testing::Test {
protected:
    static std::string screen(const char* other) {
        return std::string(R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Back", "position": [100, 1200, 0], "size": [160, 90],
             "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"load": ")") +
               other + R"("}]}]},
            {"name": "Volume", "position": [360, 800, 0], "size": [400, 40],
             "components": [{"type": "Slider", "minValue": 0, "maxValue": 10}]}]}]})";
    }
    void SetUp() override {
        w.open({{"one", screen("two")}, {"two", screen("one")}});
        w.frames(1);
    }
    test::World w;
    TouchInput touch;
};

TEST_F(TouchAcrossScreens, ANewScreenIgnoresAFingerInItsFirstMoment) {
    ASSERT_EQ(touch.down(*w.engine, 100, kH - 1200), TouchInput::Hit::Button);
    touch.up();
    w.frames(1);
    ASSERT_EQ(w.engine->activeScene(), "two");
    // 0.1 s later the finger comes down again where the back button was: meant for "one".
    w.frames(3);
    EXPECT_FALSE(TouchInput::acceptsTouch(*w.engine));
    EXPECT_EQ(touch.down(*w.engine, 100, kH - 1200), TouchInput::Hit::Nothing);
    touch.up();
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "two");
    // A moment later the new screen is the player's: the same tap goes back.
    w.frames(6);
    EXPECT_TRUE(TouchInput::acceptsTouch(*w.engine));
    EXPECT_EQ(touch.down(*w.engine, 100, kH - 1200), TouchInput::Hit::Button);
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "one");
}

TEST_F(TouchAcrossScreens, ASceneChangeEndsADragInProgress) {
    // A slider kept across scenes (as the play state's object is), dragged while the scene changes.
    SceneObject* volume = w.find("Canvas/Volume");
    w.engine->keepAcrossLoads(volume);
    ASSERT_EQ(touch.down(*w.engine, 260, kH - 800), TouchInput::Hit::Slider);
    float before = volume->get<Slider>()->value;
    w.engine->loadScene("two");
    w.frames(1);
    touch.move(*w.engine, 500, kH - 800);
    EXPECT_FLOAT_EQ(volume->get<Slider>()->value, before);
}

// The phone's back gesture finds the screen's own way back: the topmost of its back buttons a
// finger could press, none when a dialogue lies over it.
TEST(BackGesture, PressesTheScreensWayBackOnlyWhereAFingerCould) {
    struct Case {
        const char* what;
        const char* objects;
        const char* expected;  // path, or "" for none
    } cases[] = {
        {"a back button", R"({"name": "Back", "position": [100, 1200, 0], "size": [160, 90],
            "components": [{"type": "Image"}, {"type": "Button"}]})",
         "Canvas/Back"},
        {"hidden", R"({"name": "Back", "active": false, "size": [160, 90], "components": [{"type": "Button"}]})", ""},
        {"not interactable", R"({"name": "Back", "position": [100, 1200, 0], "size": [160, 90],
            "components": [{"type": "Button", "interactable": false}]})",
         ""},
        {"a panel's close over the screen's back", R"({"name": "Back", "position": [100, 1200, 0], "size": [160, 90],
            "components": [{"type": "Button"}]},
           {"name": "Panel", "position": [360, 640, 0], "size": [720, 1280], "components": [{"type": "Image"}],
            "children": [{"name": "Close", "size": [200, 90], "components": [{"type": "Button"}]}]})",
         "Canvas/Panel/Close"},
        {"a question's no over the screen's back", R"({"name": "Back", "position": [100, 1200, 0], "size": [160, 90],
            "components": [{"type": "Button"}]},
           {"name": "Confirm", "position": [360, 640, 0], "size": [720, 1280], "components": [{"type": "Image"}],
            "children": [{"name": "Yes", "position": [-130, 0, 0], "size": [200, 90], "components": [{"type": "Button"}]},
                         {"name": "No", "position": [130, 0, 0], "size": [200, 90], "components": [{"type": "Button"}]}]})",
         "Canvas/Confirm/No"},
        {"a dialogue over the back button", R"({"name": "Back", "position": [100, 1200, 0], "size": [160, 90],
            "components": [{"type": "Button"}]},
           {"name": "Say", "position": [100, 1200, 0], "size": [700, 300], "components": [{"type": "Image"}]})",
         ""},
        {"no way back at all", R"({"name": "Go", "size": [160, 90], "components": [{"type": "Button"}]})", ""},
    };
    for (const Case& c : cases) {
        test::World w;
        w.open({{"main", std::string(R"({"objects": [{"name": "Canvas", "children": [)") + c.objects + "]}]}"}});
        w.frames(1);
        SceneObject* found = TouchInput::backControl(*w.engine);
        EXPECT_EQ(found ? found->path() : std::string(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace zt
