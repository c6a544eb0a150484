// The shipped AR encounters in their AR view: every action button visibly does something to the
// animal standing in the camera view (a motion of its picture, or the food or effect it brings),
// and the sleep button lays it down. The content is the game's own, so a new button without a
// pose fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ar/ar_view.h"
#include "platform/ui/controls.h"
#include "tests/support/world.h"

namespace zt {
namespace {

struct Look {
    ArPlacement animal;
    std::vector<bool> shown;  // every content object, in order
};

Look lookAt(const ARView& view, SceneObject& animal) {
    Look l;
    view.place(animal, l.animal);
    for (SceneObject* o : view.object().children()) l.shown.push_back(o->activeSelf());
    return l;
}

bool differs(const Look& a, const Look& b) {
    const ArPlacement &p = a.animal, &q = b.animal;
    return std::fabs(p.cx - q.cx) + std::fabs(p.cy - q.cy) + std::fabs(p.w - q.w) + std::fabs(p.rot - q.rot) > 2 ||
           a.shown != b.shown;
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
                ArPlacement asleep;
                view->place(*model, asleep);
                EXPECT_GT(std::fabs(asleep.rot), 45) << scene << ": asleep, it lies down";
                pressed = w.engine->queuePress(b);
                ASSERT_TRUE(pressed) << pressed.error();  // and wakes again
            }
            w.frames(120);  // every motion ends and every guard is released
        }
    }
}

}  // namespace
}  // namespace zt
