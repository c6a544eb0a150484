// A drawn figure in parts: children hang on their parents' turns, clips play on the animator's
// parameters and end at rest, held clips last while their boolean does, the figure turns to face
// left or right, the content check names a broken figure, and the layout check keeps texts off
// the face of an animal standing in the AR view.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/ar_view.h"
#include "platform/ar/rig.h"
#include "platform/engine/parts.h"
#include "platform/ui/layout_check.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// A figure 100 cm tall: a body, a head on it turning about its neck, eyes on the head.
std::string scene(const std::string& canvas = "") {
    return R"({"objects": [
    {"name": "AR", "components": [{"type": "ARView", "distance": 3, "startAt": [0, -200]}], "children": [
      {"name": "Fig", "size": [80, 100], "components": [{"type": "Animator"}, {"type": "Rig", "idle": "idle",
        "head": "Head",
        "parts": [{"name": "Body", "pivot": [0, 0], "centre": [0, 30], "size": [60, 60]},
                  {"name": "Head", "parent": "Body", "pivot": [0, 60], "centre": [0, 80], "size": [40, 40]},
                  {"name": "Eyes", "parent": "Head", "pivot": [0, 80], "centre": [10, 85], "size": [10, 6]},
                  {"name": "Zs", "pivot": [0, 0], "centre": [30, 110], "size": [20, 20], "shown": false}],
        "clips": [{"name": "idle", "seconds": 2, "tracks": [
                     {"part": "Body", "channel": "sy", "keys": [[0, 1], [1, 1.1], [2, 1]]}]},
                  {"name": "nod", "seconds": 1, "tracks": [
                     {"part": "Head", "channel": "turn", "keys": [[0, 0], [0.3, 90], [0.7, 90], [1, 0]]},
                     {"part": "Root", "channel": "y", "keys": [[0, 0], [0.3, -10], [0.7, -10], [1, 0]]}]},
                  {"name": "sleep", "seconds": 2, "loopFrom": 0.5, "tracks": [
                     {"part": "Eyes", "channel": "show", "keys": [[0, 1], [0.2, 0]]},
                     {"part": "Zs", "channel": "show", "keys": [[0, 0], [0.5, 1]]}]}],
        "plays": [{"param": "isNod", "clip": "nod"}, {"param": "isSleep", "clip": "sleep", "held": true}]}],
       "children": [{"name": "Body", "components": [{"type": "Renderer", "sprite": "Rig/T/Body"}]},
                    {"name": "Head", "components": [{"type": "Renderer", "sprite": "Rig/T/Head"}]},
                    {"name": "Eyes", "components": [{"type": "Renderer", "sprite": "Rig/T/Eyes"}]},
                    {"name": "Zs", "active": false, "components": [{"type": "Renderer", "sprite": "Rig/T/Zs"}]}]}]}
    )" + (canvas.empty() ? "" : ", " + canvas) +
           "]}";
}

class RigTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void open(const std::string& canvas = "") {
        w.open({{"ar", scene(canvas)}});
        w.frames(1);
        rig = w.engine->findFirst<Rig>();
        ASSERT_NE(rig, nullptr);
    }
    const RigPlacement& at(const char* part) {
        const RigPlacement* p = rig->placement(*w.find(std::string("AR/Fig/") + part));
        EXPECT_NE(p, nullptr) << part;
        static RigPlacement none;
        return p ? *p : none;
    }
    Animator& anim() { return *w.find("AR/Fig")->get<Animator>(); }
    test::World w;
    Rig* rig = nullptr;
};

TEST_F(RigTest, AChildTurnsAndMovesWithItsParentAboutThePivot) {
    rig->pose(4.0);  // the idle clip at its start: at rest
    EXPECT_NEAR(at("Eyes").centre.x, 10, 1e-3);
    EXPECT_NEAR(at("Eyes").centre.y, 85, 1e-3);
    anim().SetTrigger("isNod");
    const double t0 = w.engine->time();
    rig->pose(t0 + 0.5);  // the head turned a quarter clockwise, the whole figure 10 cm down
    const float dy = rig->offset().y;
    EXPECT_NEAR(dy, -10, 1e-3);
    EXPECT_NEAR(at("Head").rot, 90, 0.5);
    // The eyes, 10 right and 25 up of the neck, swing to 25 right and 10 down of it; the body
    // under them stretches as it breathes (the idle clip), and the head with it.
    const float k = at("Body").size.y / 60;
    EXPECT_NEAR(at("Eyes").centre.x, 25, 0.5);
    EXPECT_NEAR(at("Eyes").centre.y, k * 50 + dy, 0.5);
    EXPECT_NEAR(at("Eyes").rot, 90, 0.5);
    // Over, it is back at rest: nothing left turned or moved.
    rig->pose(t0 + 2.0);
    EXPECT_NEAR(at("Head").rot, 0, 1e-3);
    EXPECT_NEAR(rig->offset().y, 0, 1e-3);
}

TEST_F(RigTest, TheIdleClipKeepsTheFigureMovingWhileNothingElsePlays) {
    rig->pose(10.0);
    const float a = at("Body").size.y, headA = at("Head").centre.y;
    rig->pose(10.5);
    EXPECT_GT(std::fabs(at("Body").size.y - a), 2) << "breathing";
    EXPECT_GT(std::fabs(at("Head").centre.y - headA), 1) << "the head rides on the body";
}

TEST_F(RigTest, AHeldClipLastsWhileItsBooleanDoesAndLetsGoAfter) {
    SceneObject* eyes = w.find("AR/Fig/Eyes");
    SceneObject* zs = w.find("AR/Fig/Zs");
    anim().SetBool("isSleep", true);
    w.frames(30);  // a second: past the clip's end, looping its last part
    EXPECT_FALSE(eyes->activeSelf()) << "asleep, the eyes close";
    EXPECT_TRUE(zs->activeSelf());
    w.frames(60);
    EXPECT_FALSE(eyes->activeSelf()) << "and stay closed while it sleeps";
    EXPECT_TRUE(zs->activeSelf());
    anim().SetBool("isSleep", false);
    w.frames(15);
    EXPECT_TRUE(eyes->activeSelf()) << "awake again";
    EXPECT_FALSE(zs->activeSelf());
}

TEST_F(RigTest, FacingTheOtherWayMirrorsTheFigureAndStepsThatWay) {
    rig->FaceLeft();
    w.frames(20);
    EXPECT_FLOAT_EQ(rig->facing(), -1);
    EXPECT_TRUE(at("Eyes").mirrored);
    EXPECT_EQ(w.find("AR/Fig/Eyes")->get<Renderer>()->textureScale.x, -1) << "the host draws it mirrored";
    EXPECT_LT(rig->offset().x, -10) << "a step to the left";
    EXPECT_NEAR(at("Eyes").centre.x, rig->offset().x - 10, 0.5) << "its eyes on the left of its face now";
    rig->FaceRight();
    w.frames(20);
    EXPECT_FALSE(at("Eyes").mirrored);
    EXPECT_NEAR(rig->offset().x, 0, 1e-3) << "stepped back";
}

TEST_F(RigTest, TheContentCheckNamesWhatIsWrongWithAFigure) {
    struct Case {
        const char* what;
        void (*spoil)(Rig&);
        const char* says;
    };
    const Case cases[] = {
        {"a parent listed after its child", [](Rig& r) { r.parts[1].parent = "Eyes"; },
         "parts[1].parent: 'Eyes' is not a part listed before 'Head'"},
        {"a part without its object", [](Rig& r) { r.parts[2].name = "Nose"; },
         "parts[2].name: no child object 'Nose' with a Renderer"},
        {"a channel no one knows", [](Rig& r) { r.clips[1].tracks[0].channel = "spin"; },
         "clips[1] ('nod').tracks[0].channel: 'spin' is not one of"},
        {"a track on a part no one has", [](Rig& r) { r.clips[1].tracks[0].part = "Tail"; },
         "clips[1] ('nod').tracks[0].part: no part 'Tail'"},
        {"keys out of order", [](Rig& r) { r.clips[0].tracks[0].keys = {{1, 1}, {0, 1}}; },
         "clips[0] ('idle').tracks[0].keys: must be in time order"},
        {"a play of a clip no one has", [](Rig& r) { r.plays[0].clip = "dance"; }, "plays[0].clip: no clip 'dance'"},
        {"a face on a part no one has", [](Rig& r) { r.head = "Face"; }, "head: no part 'Face'"},
    };
    ASSERT_TRUE(rig->checkContent()) << rig->checkContent().error();
    for (const Case& c : cases) {
        Rig copy;
        copy.parts = rig->parts, copy.clips = rig->clips, copy.plays = rig->plays, copy.idle = rig->idle;
        copy.head = rig->head;
        // Checked as the rig on the figure's object, which holds the part objects.
        std::swap(rig->parts, copy.parts), std::swap(rig->clips, copy.clips), std::swap(rig->plays, copy.plays);
        std::swap(rig->head, copy.head);
        c.spoil(*rig);
        auto checked = rig->checkContent();
        ASSERT_FALSE(checked) << c.what;
        EXPECT_NE(checked.error().find(c.says), std::string::npos) << c.what << ": " << checked.error();
        std::swap(rig->parts, copy.parts), std::swap(rig->clips, copy.clips), std::swap(rig->plays, copy.plays);
        std::swap(rig->head, copy.head);
    }
}

// The layout check's face rule: a text over the head is named, one beside it is not.
TEST(RigFace, TheLayoutCheckKeepsTextsOffTheFaceOfAnAnimalInTheArView) {
    for (bool over : {false, true}) {
        test::World w;
        const ARView* view = nullptr;
        // Where the head stands as the view opens, from the view's own projection.
        auto canvas = [](float y) {
            return std::string(R"({"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [)"
                               R"({"name": "Line", "position": [0, )") +
                   std::to_string(y) +
                   R"(], "size": [600, 60], "components": [{"type": "Text", "text": "정답: 토끼는 귀로 체온을 조절해요!"}]}]})";
        };
        w.open({{"ar", scene(canvas(500))}});
        w.frames(2);
        view = ARView::live(*w.engine);
        ASSERT_NE(view, nullptr);
        ArPlacement head;
        ASSERT_TRUE(view->place(*w.find("AR/Fig/Head"), head));
        if (over) {
            w.open({{"ar", scene(canvas(640 - head.cy))}});
            w.frames(2);
        }
        bool named = false;
        for (const LayoutFinding& f : checkLayout(*w.engine, {}))
            if (f.rule == "face") {
                named = f.object == "Canvas/Line" && f.other == "AR/Fig";
                EXPECT_NE(f.message.find("face of the animal 'AR/Fig'"), std::string::npos) << f.message;
            }
        EXPECT_EQ(named, over) << (over ? "a text over the head is named" : "a text far above the head is not");
    }
}

}  // namespace
}  // namespace zt
