// The AR camera switch and its front-ends, the target hold timer, the resolution and
// the frame-time overlay.
#include <gtest/gtest.h>

#include "shell/ar_view.h"
#include "shell/display_setup.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

// The scene holds the camera switch, its two front-ends, a hold timer and a flowchart whose empty
// blocks serve as markers: the journal tells which of them started. Changes that take time are
// pinned down by stepping frames, 30 to a second, to the one just before the change and then over
// it. Hold is inactive at first because activating it starts its timer. The display tests at the
// end open worlds of their own and check the screen size and the frame-time label.
constexpr const char* kArScene = R"({"objects": [
    {"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "ToGame", "steps": []},
        {"name": "ToAR", "steps": []}, {"name": "Back", "steps": []}, {"name": "Found", "steps": []}]}]},
    {"name": "Cam", "components": [{"type": "Camera", "orthographic": false},
        {"type": "ARcamera", "fc": "F", "cam": "Cam", "arUI": "ArUi", "gameUI": "GameUi", "arObjs": "Objs",
         "targetedAR": "Objs/Target"},
        {"type": "ARbackButton", "arc": "Cam"},
        {"type": "GameMaterialController", "atgBlock": "ToGame", "gtaBlock": "ToAR", "arc": "Cam"}]},
    {"name": "ArUi"}, {"name": "GameUi", "active": false},
    {"name": "Objs", "children": [{"name": "Target"}]},
    {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]},
    {"name": "Hold", "active": false, "components": [{"type": "ARtageted_Game", "fill": "Fill", "fc": "F",
        "targetBlock": "Found"}]}]})";

// The scene begins on the AR side, with ArUi and Objs active, GameUi hidden and the camera in
// perspective. A test that finds GameUi shown has therefore seen the switch act.
class ArView : public ::testing::Test {
protected:
    void SetUp() override {
        w.openCourse({{"ar", kArScene}});
        w.frames(1);
        cam = w.engine->findFirst<ARcamera>();
    }
    float fill() { return w.find("Fill")->get<Image>()->fillAmount; }
    // Counts starts since the world opened, so repeating a check for 1 proves there was no second
    // run.
    size_t ran(const std::string& b) { return w.count(Event::BlockStarted, b); }
    test::CourseWorld w;
    ARcamera* cam = nullptr;
};

TEST_F(ArView, ArToGameAndStraightBackReturnsAfterHalfASecondStayingOrthographic) {
    // No frame is stepped before the checks: the way to the game takes effect within the call,
    // unlike the way back, which needs 15 frames.
    w.engine->findFirst<GameMaterialController>()->ArcAtg();
    EXPECT_FALSE(w.shown("ArUi") || w.shown("Objs") || w.shown("Objs/Target"));
    EXPECT_TRUE(w.shown("GameUi"));
    EXPECT_TRUE(w.find("Cam")->get<Camera>()->orthographic);
    EXPECT_EQ(ran("ToGame"), 1u);
    w.engine->findFirst<GameMaterialController>()->ArcGtA();
    EXPECT_EQ(ran("ToAR"), 1u);  // the block runs first
    EXPECT_FALSE(w.shown("ArUi"));
    w.frames(14);
    EXPECT_FALSE(w.shown("ArUi"));
    w.frames(1);  // 0.5 s
    EXPECT_TRUE(w.shown("ArUi") && w.shown("Objs") && w.shown("Objs/Target"));
    EXPECT_FALSE(w.shown("GameUi"));
    EXPECT_TRUE(w.find("Cam")->get<Camera>()->orthographic);
}

TEST_F(ArView, BackButtonRunsTheRememberedBlock) {
    auto* back = w.engine->findFirst<ARbackButton>();
    EXPECT_EQ(back->block(), "");
    // The scene names no block for the button, so one is set before the press. The press must both
    // start it and switch to the game.
    back->BackButtonSet("Back");
    back->BackButtonPressed();
    EXPECT_EQ(ran("Back"), 1u);
    EXPECT_TRUE(w.shown("GameUi"));
}

TEST_F(ArView, HoldTimerFillsInTenStepsAndRunsItsBlockAfterTwenty) {
    // A step every 0.1 s, that is every third frame.
    w.find("Hold")->setActive(true);
    // Step n falls on frame 3 * (n - 1): step 9 on frame 24, step 10 on frame 27 and step 20 on
    // frame 57.
    EXPECT_FLOAT_EQ(fill(), 0.1f);  // the first step at once
    w.frames(26);
    EXPECT_NEAR(fill(), 0.9f, 1e-6);
    w.frames(1);  // step 10 at 0.9 s
    EXPECT_NEAR(fill(), 1.0f, 1e-6);
    w.frames(32);  // 1.97 s: step 20 done, waiting
    EXPECT_EQ(ran("Found"), 0u);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    // Progress runs on to 2 while the fill stops at 1. The block waits one more step time after
    // step 20, until frame 60.
    EXPECT_NEAR(w.find("Hold")->get<ARtageted_Game>()->progress(), 2.0f, 1e-5);
    w.frames(1);  // 2.0 s
    EXPECT_EQ(ran("Found"), 1u);
    w.frames(90);
    EXPECT_EQ(ran("Found"), 1u);
}

TEST_F(ArView, HoldTimerWithTheBlockFirstRunsItAtOnceAndNothingAtTheEnd) {
    auto* hold = w.find("Hold")->get<ARtageted_Game>();
    // Set before the object is activated, because the block starts inside setActive.
    hold->isFlowchartFirst = true;
    w.find("Hold")->setActive(true);
    EXPECT_EQ(ran("Found"), 1u);
    w.frames(120);
    EXPECT_EQ(ran("Found"), 1u);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(ArView, HoldTimerWithAShortEndRunsAfterFiveSteps) {
    auto* hold = w.find("Hold")->get<ARtageted_Game>();
    // The end is now 0.5 s: step 5 falls on frame 12 and the block starts on frame 15, with the
    // picture only half filled.
    hold->enableMaxTime = 0.5f;
    w.find("Hold")->setActive(true);
    w.frames(14);  // 0.47 s
    EXPECT_EQ(ran("Found"), 0u);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    w.frames(1);  // 0.5 s
    EXPECT_EQ(ran("Found"), 1u);
}

TEST_F(ArView, HoldTimerStopsWhenHiddenAndStartsOverWhenShown) {
    w.find("Hold")->setActive(true);
    w.frames(30);
    w.find("Hold")->setActive(false);
    // Shown and hidden frames add up to 90, more than the 60 a full hold needs, so a timer still
    // running while hidden would have started the block.
    w.frames(60);
    EXPECT_EQ(ran("Found"), 0u);
    w.find("Hold")->setActive(true);
    EXPECT_FLOAT_EQ(w.find("Hold")->get<ARtageted_Game>()->progress(), 0.1f);
    // A full 60 frames are needed again; the 30 from before the hiding do not count.
    w.frames(59);
    EXPECT_EQ(ran("Found"), 0u);
    w.frames(1);
    EXPECT_EQ(ran("Found"), 1u);
}

TEST(DisplaySetup, ResolutionIsFixedAtCreation) {
    test::CourseWorld w;
    w.openCourse({{"empty", R"({"objects": []})"},
                  {"r", R"({"objects": [{"name": "R", "components": [{"type": "ResolutionFixer"}]}]})"}});
    w.engine->setResolution(100, 200);
    // The world opens on the empty scene, so the odd size set above is in force when
    // ResolutionFixer is created and has to replace it.
    w.load("r");
    EXPECT_EQ(w.engine->screenWidth(), 720);
    EXPECT_EQ(w.engine->screenHeight(), 1280);
}

TEST(DisplaySetup, FrameTimeOverlayOnA1280PixelScreen) {
    test::CourseWorld w;
    w.openCourse({{"fps", R"({"objects": [{"name": "O", "components": [{"type": "FPSCheck"}]}]})"}});
    w.frames(1);
    auto* fps = w.engine->findFirst<FPSCheck>();
    EXPECT_EQ(fps->fFont_Size, 50);
    // The expected sizes are fractions of the 1280 pixel height with the remainder cut off: 1280 *
    // 2 / 50 = 51.2 gives 51, and 1280 / 50 = 25.6 gives the label's 25.
    EXPECT_EQ(fps->fontSize(), 51);
    ASSERT_EQ(w.engine->guiLabelCount(), 1u);
    const GuiLabel& l = w.engine->guiLabels()[0];
    EXPECT_EQ(l.h, 25);
    EXPECT_EQ(l.w, 720);
    EXPECT_EQ(l.text, "3.3 ms (300 fps)");  // one step of smoothing from 0 towards 1/30 s
    // The first frame covered a tenth of the way, 3.3 of 33.3 ms. After 300 more such steps the
    // gap left is far below the one decimal shown.
    w.frames(300);
    EXPECT_EQ(w.engine->guiLabels()[0].text, "33.3 ms (30 fps)");
}

}  // namespace
}  // namespace zt
