// What a visitor reads at each station, through the shipped scenes: every card has its own title,
// picture and fact, each about the station's own animal, and the encounters' last lines say where
// to go next.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/flowchart.h"
#include "platform/ui/controls.h"
#include "tests/support/world.h"

namespace zt {
namespace {

struct Station {
    const char* scene;
    const char* key;  // in picture names
    const char* name;
};
const Station kStations[] = {{"Stage_Rabbit", "Rabbit", "토끼"},         {"Stage_Panda", "Panda", "판다"},
                             {"Stage_Elephant", "Elephant", "코끼리"},   {"Stage_Tiger", "Tiger", "호랑이"},
                             {"Stage_Gorilla", "Gorilla", "고릴라"},     {"Stage_Seagull", "Seagull", "갈매기"},
                             {"Stage_Alligator", "Alligator", "악어"}};
// Every animal a visitor meets on the course; a station's card speaks of its own one only.
const char* const kAnimals[] = {"토끼", "판다", "코끼리", "호랑이", "고릴라", "갈매기", "악어", "기린"};

std::string textAt(test::World& w, const std::string& path) {
    SceneObject* o = w.find(path);
    Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

TEST(StationCards, EachCardHasItsOwnTitlePictureAndAFactOfItsAnimal) {
    for (const Station& st : kStations) {
        test::World w;
        std::string err;
        ASSERT_TRUE(w.openShipped(err)) << err;
        w.engine->loadScene(st.scene);
        w.engine->flushPendingLoad();
        w.frames(1);
        Flowchart* f = w.find("Flowchart")->get<Flowchart>();
        ASSERT_NE(f, nullptr);
        std::set<std::string> titles, pictures, facts;
        for (int i = 1; i <= 4; ++i) {
            const std::string card = "Canvas/Cards/Idle/Card" + std::to_string(i);
            std::string label = textAt(w, card + "/Label");
            EXPECT_EQ(label.find("카드"), std::string::npos) << st.scene << ": card " << i << " reads '" << label << "'";
            titles.insert(label);
            std::string picture = w.find(card)->get<Image>()->sprite;
            EXPECT_NE(picture.find(st.key), std::string::npos) << st.scene << ": " << picture;
            pictures.insert(picture);
            f->ExecuteBlock("Card " + std::to_string(i));
            w.frames(1);
            EXPECT_EQ(textAt(w, "Canvas/Cards/CardView/Title"), label) << st.scene << ": the view's title is the card's";
            std::string fact = textAt(w, "Canvas/Cards/CardView/Fact");
            EXPECT_NE(fact.find(st.name), std::string::npos) << st.scene << ": '" << fact << "' is not about the "
                                                             << st.name;
            for (const char* other : kAnimals)
                if (std::string(other) != st.name) {
                    EXPECT_EQ(fact.find(other), std::string::npos) << st.scene << ": '" << fact << "' speaks of " << other;
                }
            facts.insert(fact);
            // The view shows this card's picture, and only it.
            for (int j = 1; j <= 4; ++j) {
                SceneObject* pic = w.find("Canvas/Cards/CardView/Picture" + std::to_string(j));
                ASSERT_NE(pic, nullptr) << st.scene;
                EXPECT_EQ(pic->activeSelf(), i == j) << st.scene << ": card " << i << ", picture " << j;
                if (i == j) {
                    EXPECT_EQ(pic->get<Image>()->sprite, picture) << st.scene;
                }
            }
            f->ExecuteBlock("Card " + std::to_string(i) + " Back Block");
            w.frames(1);
        }
        EXPECT_EQ(titles.size(), 4u) << st.scene << ": four cards, four titles";
        EXPECT_EQ(pictures.size(), 4u) << st.scene << ": four cards, four pictures";
        EXPECT_EQ(facts.size(), 4u) << st.scene;
    }
}

// The seagull's station offers the giraffe, who is no station: its clear says so, and the
// giraffe's own ending names the next station instead of a station clear.
TEST(StationCards, TheEncountersLastLinesSayWhatComesNext) {
    struct Case {
        const char* scene;
        const char* says;
        const char* never;
    };
    const Case cases[] = {{"AR_Seagull", "기린도 만나 보거나", nullptr},
                          {"AR_Giraffe", "7번 스테이션의 악어를 만나러 가요", "스테이션 클리어"},
                          {"AR_Rabbit", "지도에서 다음 동물을 만나러 가요", "기린"}};
    for (const Case& c : cases) {
        test::World w;
        std::string err;
        ASSERT_TRUE(w.openShipped(err)) << err;
        w.engine->loadScene(c.scene);
        w.engine->flushPendingLoad();
        w.frames(1);
        w.find("Flowchart")->get<Flowchart>()->ExecuteBlock("Right");
        std::string said;
        for (int i = 0; i < 300; ++i) {
            w.frames(1);
            std::string line = textAt(w, "Canvas/Say/Line");
            if (said.find(line) == std::string::npos) said += line + "\n";
        }
        EXPECT_NE(said.find(c.says), std::string::npos) << c.scene << " said:\n" << said;
        if (c.never) {
            EXPECT_EQ(said.find(c.never), std::string::npos) << c.scene << " said:\n" << said;
        }
    }
}

}  // namespace
}  // namespace zt
