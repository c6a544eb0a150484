// The shipped AR encounters in their AR view: every action button visibly does something to the
// animal standing in the camera view (a motion of its drawn parts, or the food or effect it
// brings), and the sleep button closes its eyes and sends up its Zs. The content is the game's
// own, so a new button without a clip fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ar/ar_view.h"
#include "platform/ar/rig.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/controls.h"
#include "tests/support/world.h"

namespace zt {
namespace {

struct Look {
    std::vector<ArPlacement> parts;  // the animal's drawn parts, in order
    std::vector<bool> shown;         // every content object and part, in order
};

Look lookAt(const ARView& view, SceneObject& animal) {
    Look l;
    for (SceneObject* o : animal.children()) {
        ArPlacement p;
        view.place(*o, p);
        l.parts.push_back(p);
        l.shown.push_back(o->activeSelf());
    }
    for (SceneObject* o : view.object().children()) l.shown.push_back(o->activeSelf());
    return l;
}

// Moved further, all parts together, than the idle clip's breathing and blinking move them
// (a blink alone is some 20 stage pixels).
bool differs(const Look& a, const Look& b) {
    float moved = 0;
    for (size_t i = 0; i < a.parts.size() && i < b.parts.size(); ++i) {
        const ArPlacement &p = a.parts[i], &q = b.parts[i];
        moved += std::fabs(p.cx - q.cx) + std::fabs(p.cy - q.cy) + std::fabs(p.h - q.h) + std::fabs(p.rot - q.rot);
    }
    return moved > 60 || a.shown != b.shown;
}

TEST(EncounterView, EveryActionButtonVisiblyDoesSomething) {
    const char* scenes[][2] = {{"AR_Rabbit", "Rabbit"},       {"AR_Panda", "Panda"},     {"AR_Elephant", "Elephant"},
                               {"AR_Tiger", "Tiger"},         {"AR_Gorilla", "Gorilla"}, {"AR_Seagull", "Seagull"},
                               {"AR_Alligator", "Alligator"}, {"AR_Giraffe", "Giraffe"}};
    for (auto [scene, animal] : scenes) {
        test::World w;
        std::string err;
        ASSERT_TRUE(w.openShipped(err)) << err;
        w.prefs.setInt("ARWaring", 1);
        w.engine->loadScene(scene);
        w.engine->flushPendingLoad();
        w.frames(2);
        ARView* view = ARView::live(*w.engine);
        ASSERT_NE(view, nullptr) << scene << ": the encounter stands in an AR view";
        SceneObject* model = w.find(std::string("AR/") + animal);
        ASSERT_NE(model, nullptr) << scene;
        SceneObject* actions = w.find("Canvas/Actions");
        ASSERT_NE(actions, nullptr) << scene;
        std::vector<SceneObject*> buttons;
        SceneObject* row = actions->findChild("Content") ? actions->findChild("Content") : actions;
        for (SceneObject* b : row->children())
            if (b->get<Button>()) buttons.push_back(b);
        ASSERT_FALSE(buttons.empty()) << scene;
        if (SceneObject* sleep = w.find("Canvas/Sleep Btn")) buttons.push_back(sleep);
        for (SceneObject* b : buttons) {
            const Look rest = lookAt(*view, *model);
            auto pressed = w.engine->queuePress(b);
            ASSERT_TRUE(pressed) << scene << " " << b->name() << ": " << pressed.error();
            bool seen = false;
            for (int i = 0; i < 20 && !seen; ++i) {  // within two thirds of a second
                w.frames(1);
                seen = differs(rest, lookAt(*view, *model));
            }
            EXPECT_TRUE(seen) << scene << ": '" << b->name() << "' changes nothing the player can see";
            if (b->name() == "Sleep Btn") {
                w.frames(30);
                EXPECT_FALSE(model->findChild("Eyes")->activeSelf()) << scene << ": asleep, its eyes are closed";
                EXPECT_TRUE(model->findChild("EyesShut")->activeSelf()) << scene;
                EXPECT_TRUE(model->findChild("Zs")->activeSelf()) << scene << ": and Zs rise above it";
                pressed = w.engine->queuePress(b);
                ASSERT_TRUE(pressed) << pressed.error();  // and wakes again
            }
            w.frames(120);  // every motion ends and every guard is released
        }
    }
}

// Every encounter's screen leaves its animal's face clear; the heading moved onto the face is
// found and named.
TEST(EncounterView, NoTextLiesOverTheAnimalsFaceAndOneMovedThereIsNamed) {
    const char* scenes[][2] = {{"AR_Rabbit", "Rabbit"},       {"AR_Panda", "Panda"},     {"AR_Elephant", "Elephant"},
                               {"AR_Tiger", "Tiger"},         {"AR_Gorilla", "Gorilla"}, {"AR_Seagull", "Seagull"},
                               {"AR_Alligator", "Alligator"}, {"AR_Giraffe", "Giraffe"}};
    for (auto [scene, animal] : scenes) {
        test::World w;
        std::string err;
        ASSERT_TRUE(w.openShipped(err)) << err;
        w.prefs.setInt("ARWaring", 1);
        w.engine->loadScene(scene);
        w.engine->flushPendingLoad();
        w.frames(2);
        const std::string figure = std::string("AR/") + animal;
        auto faceFindings = [&] {
            std::vector<std::string> out;
            for (const LayoutFinding& f : checkLayout(*w.engine, {}))
                if (f.rule == "face") out.push_back(f.object + ": " + f.message);
            return out;
        };
        for (const std::string& f : faceFindings()) ADD_FAILURE() << scene << ": " << f;
        ArPlacement face;
        const Rig* rig = w.find(figure)->get<Rig>();
        ASSERT_TRUE(rig && ARView::live(*w.engine)->place(*rig->headObject(), face)) << scene;
        SceneObject* heading = w.find("Canvas/Heading");
        heading->setWorldPosition({face.cx, 1280 - face.cy, 0});
        const auto found = faceFindings();
        ASSERT_EQ(found.size(), 1u) << scene;
        EXPECT_EQ(found[0], "Canvas/Heading: is drawn over the face of the animal '" + figure + "'") << scene;
    }
}

}  // namespace
}  // namespace zt
