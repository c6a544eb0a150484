// The small behaviours on the AR scenes' animal models: which hold their model at the world
// origin, and what their animation events hide.
#include <gtest/gtest.h>

#include "tests/support/world.h"

namespace zt {
namespace {

struct ModelCase {
    const char* cls;
    bool holds;
    const char* wiring;  // extra fields of the behaviour
    const char* op;      // an event operation, or null
    const char* hides;   // the object it hides, or null
};

class AnimalModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(AnimalModels, HoldTheModelAndAnswerTheirEvents) {
    const ModelCase& m = GetParam();
    test::World w;
    w.open({{"ar", std::string(R"({"objects": [{"name": "Food"},
        {"name": "Model", "position": [1, 2, 3], "components": [{"type": ")") +
                       m.cls + "\"" + m.wiring + "}]}]}"}});
    for (auto& e : w.journal(Event::Error)) ADD_FAILURE() << e;
    w.frames(1);
    SceneObject* model = w.find("Model");
    EXPECT_EQ(model->worldPosition() == (Vec3{0, 0, 0}), m.holds);
    if (m.op) {
        EXPECT_TRUE(w.engine->call(*model->components()[0], m.op));
        EXPECT_FALSE(w.find(m.hides)->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Family, AnimalModels,
                         ::testing::Values(ModelCase{"BearPos", true, R"(, "apple": "Food")", "AppleDisable", "Food"},
                                           ModelCase{"MoosePos", true, R"(, "grass": "Food")", "GrassDisenable",
                                                     "Food"},
                                           ModelCase{"TigerPos", true, R"(, "meat": "Food")", "MeatDisable", "Food"},
                                           ModelCase{"RaccoonPos", true, "", nullptr, nullptr},
                                           ModelCase{"BearPanda", false, "", nullptr, nullptr},
                                           ModelCase{"Roar_AR_Bool", false, "", nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.cls); });

}  // namespace
}  // namespace zt
