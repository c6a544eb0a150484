// The layout rules on small screens, one fault each; the line breaks and the contrast they use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/layout_lint.h"
#include "platform/content/library.h"
#include "platform/content/lint.h"
#include "platform/content/picture_table.h"
#include "platform/engine/flowchart.h"
#include "platform/ui/layout.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/location_status.h"
#include "shell/game_classes.h"
#include "tests/support/world.h"

namespace zt {
namespace {

struct LayoutCase {
    const char* what;
    const char* canvas;  // the canvas's children
    // Also selects the mode of the test: an empty name means that no finding at all is allowed.
    const char* object;  // the object the finding names ("" when the screen is sound)
    const char* rule;
    // The second object of the finding, or "" when the fault concerns one object alone.
    const char* other;
};

// A button with a label, as the scenes write them.
#define BTN(name, x, y, w, h, label)                                                                                                                                        \
    R"({"name": ")" name R"(", "position": [)" #x "," #y R"(], "size": [)" #w "," #h                                                                                        \
    R"(], "components": [{"type": "Image", "sprite": "BtnImg/Small"}, {"type": "Button"}], "children": [{"name": "Label", "components": [{"type": "Text", "text": ")" label \
    R"(", "fontSize": 32}]}]})"

// Positions count from the centre of the parent, so the canvas reaches 360 to each side and 640 up
// and down. The picture at x 340, 100 wide, ends at 390 and sticks out by 30. Button B spans -105
// to -15 and hides the part of A from -45 to -15. Later siblings are drawn over earlier ones,
// which is why the order inside a case matters. The button 90 high is sound, while the one 60 high
// is too small to touch.
const LayoutCase kCases[] = {
    {"a sound screen", BTN("Go", 0, 0, 240, 90, "시작"), "", "", ""},
    {"a text too long for its rectangle",
     R"({"name": "T", "size": [200, 40], "components": [{"type": "Text", "text": "아주 긴 안내 문장이 한 줄에 다 들어가지 않아요", "fontSize": 32}]})",
     "Canvas/T", "fit", ""},
    {"a label wider than its button", BTN("Go", 0, 0, 100, 90, "처음으로 돌아가기"), "Canvas/Go/Label", "fit",
     "Canvas/Go"},
    {"a picture off the stage",
     R"({"name": "P", "position": [340, 0], "size": [100, 100], "components": [{"type": "Image", "sprite": "UI/Panel"}]})",
     "Canvas/P", "stage", ""},
    {"a button under a later picture",
     BTN("Go", 0, 0, 240, 90,
         "시작") R"(, {"name": "Bg", "size": [720, 1280], "components": [{"type": "Image", "sprite": "AR/Rabbit_Bg"}]})",
     "Canvas/Go", "covered", "Canvas/Bg"},
    {"a button half under another", BTN("A", 0, 0, 240, 90, "가") "," BTN("B", 0, -60, 240, 90, "나"), "Canvas/A",
     "covered", "Canvas/B"},
    {"a small touch target", BTN("Go", 0, 0, 240, 60, "시작"), "Canvas/Go", "target", ""},
    {"a title under a button",
     R"({"name": "Title", "position": [0, 560], "size": [680, 80], "components": [{"type": "Text", "text": "첫 번째 동물 친구를 찾아가요", "fontSize": 48}]}, )" BTN(
         "Hint", 275, 560, 150, 90, "힌트"),
     "Canvas/Title", "under", "Canvas/Hint"},
    {"pale text on a pale panel",
     R"({"name": "Panel", "size": [600, 300], "components": [{"type": "Image", "color": "#f0f0f0"}], "children": [{"name": "T", "size": [500, 60], "components": [{"type": "Text", "text": "안내", "fontSize": 32, "color": "#c8c8c8"}]}]})",
     "Canvas/Panel/T", "contrast", "Canvas/Panel"},
    // A small map's rectangle keeps clear of texts and controls even while it shows nothing (the
    // course may turn it on); what is drawn after it (a dialogue) lies over it, not under.
    {"a small map over a text",
     R"({"name": "T", "position": [0, -300], "size": [400, 60], "components": [{"type": "Text", "text": "120 미터", "fontSize": 40}]},
        {"name": "Map", "position": [0, -380], "size": [600, 200], "components": [{"type": "ScrollView", "scrolling": false}, {"type": "GuidanceMap", "guide": "Canvas/Guide"}]}, {"name": "Guide", "components": [{"type": "MissionModeGPS"}]})",
     "Canvas/Map", "clear", "Canvas/T"},
    {"a small map over a button", BTN("Go", 200, -300, 240, 100, "출발") R"(,
        {"name": "Map", "position": [0, -380], "size": [600, 200], "components": [{"type": "ScrollView", "scrolling": false}, {"type": "GuidanceMap", "guide": "Canvas/Guide"}]}, {"name": "Guide", "components": [{"type": "MissionModeGPS"}]})",
     "Canvas/Map", "clear", "Canvas/Go"},
    {"a dialogue drawn over a small map",
     R"({"name": "Map", "position": [0, -380], "size": [600, 200], "components": [{"type": "ScrollView", "scrolling": false}, {"type": "GuidanceMap", "guide": "Canvas/Guide"}]}, {"name": "Guide", "components": [{"type": "MissionModeGPS"}]},
        {"name": "Say", "position": [0, -380], "size": [680, 300], "components": [{"type": "Image", "color": "#ffffff"}, {"type": "Button"}], "children": [{"name": "Line", "size": [600, 200], "components": [{"type": "Text", "text": "찾았어요!", "fontSize": 34}]}]})",
     "", "", ""},
};

class LayoutRules : public ::testing::TestWithParam<LayoutCase> {};

// Each case becomes a one-canvas scene that is opened in a test world, run for a frame and
// checked. No picture colours are passed, so the contrast case gives its panel a colour of its
// own.
TEST_P(LayoutRules, FindTheFaultNamingTheObjectAndWhatItOverlaps) {
    const LayoutCase& c = GetParam();
    test::World w;
    w.open(
        {{"title",
          std::string(R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [)") +
              c.canvas + "]}]}"}});
    w.frames(1);
    auto found = checkLayout(*w.engine, {});
    // For a sound screen, each finding is reported as a separate failure, so the log shows them
    // all.
    if (!*c.object) {
        for (auto& f : found) ADD_FAILURE() << f.object << ": " << f.message;
        return;
    }
    bool hit = false;
    // One finding must match object, rule and other together. Further findings do not fail the
    // case, since one layout may break several rules.
    for (auto& f : found) hit = hit || (f.object == c.object && f.rule == c.rule && f.other == c.other);
    // Gathered only for the failure text, to show what was found instead.
    std::string all;
    for (auto& f : found) all += f.object + " [" + f.rule + "] " + f.other + ": " + f.message + "\n";
    EXPECT_TRUE(hit) << c.what << ": wanted " << c.object << " [" << c.rule << "] " << c.other << ", found:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutRules, ::testing::ValuesIn(kCases));

TEST(LayoutLint, ChecksTheStatesABlockShows) {
    // The dialogue a block shows covers half of the map button: only that state shows the fault.
    test::World w;
    // Clear and Say both start inactive, so the scene at rest shows nothing wrong. Step 1 shows
    // Clear, whose button spans -375 to -285 on the canvas, and step 2 opens Say, which spans -590
    // to -350 and is drawn later, so it overlaps the button's lower edge.
    w.open({{"title", R"({"objects": [
        {"name": "Flowchart", "components": [{"type": "Flowchart", "sayPanel": "Canvas/Say", "sayText": "Canvas/Say/Line",
         "blocks": [{"name": "Right", "steps": [{"show": "Canvas/Clear"}, {"say": "고마워요!"}]}]}]},
        {"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [
          {"name": "Clear", "active": false, "position": [0, -330], "size": [680, 300], "components": [{"type": "Image", "sprite": "UI/Clear"}],
           "children": [)" BTN("Map", 0, 0, 220, 90, "지도로") R"(]},
          {"name": "Say", "active": false, "position": [0, -470], "size": [680, 240],
           "components": [{"type": "Image", "sprite": "UI/Dialogue"}, {"type": "Button"}],
           "children": [{"name": "Line", "size": [640, 160], "components": [{"type": "Text", "text": ""}]}]}]}]})"}});
    w.frames(1);
    // The file name is only the prefix for the messages; the scene itself comes from the engine.
    auto problems = lintLayout(*w.engine, "title.json", {});
    // Exactly one problem means that neither the resting scene nor step 1 is blamed. The assertion
    // also guards the index below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "title.json: object 'Canvas/Clear/Map': control is partly covered (20%) by 'Canvas/Say', which takes its "
              "touches (block 'Right' step 2)");
}

TEST(LayoutLint, TakesATextsBackgroundFromThePictureTable) {
    auto dir = std::filesystem::temp_directory_path() / "zootrail-pictures-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "pictures.json") << R"({"pictures": [
        {"match": "^BtnImg/(Small|Tab)$", "draw": "button", "base": "#f7c07a"},
        {"match": "^UI/Panel$", "draw": "panel"}]})";
    PictureColour colour = pictureColours(dir.string());
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour("BtnImg/Small"), "#f7c07a");
    EXPECT_EQ(colour("BtnImg/Smaller"), "");  // the whole path must match
    EXPECT_EQ(colour("UI/Panel"), "");        // a rule without a colour gives none
    EXPECT_FALSE(pictureColours((dir / "missing").string()));
    // A table that cannot be read says why.
    std::filesystem::create_directories(dir / "bad");
    std::ofstream(dir / "bad" / "pictures.json") << R"({"pictures": [{"match": "^Bad/([$"}]})";
    auto table = PictureTable::open((dir / "bad").string());
    EXPECT_FALSE(table);
    EXPECT_EQ(table.error(), "pictures.json: pictures[0]: field 'match': at byte 8: a '[' set is not closed: ^Bad/([$");

    // Grey text on the orange button: too faint; the same text on a picture of no known colour is not judged.
    test::World w;
    w.open({{"title", R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [
        {"name": "A", "position": [0, 200], "size": [240, 90], "components": [{"type": "Image", "sprite": "BtnImg/Small"}],
         "children": [{"name": "T", "size": [200, 60], "components": [{"type": "Text", "text": "시작", "color": "#9a9a9a"}]}]},
        {"name": "B", "position": [0, -200], "size": [240, 90], "components": [{"type": "Image", "sprite": "UI/Other"}],
         "children": [{"name": "T", "size": [200, 60], "components": [{"type": "Text", "text": "시작", "color": "#9a9a9a"}]}]}]}]})"}});
    w.frames(1);
    std::vector<std::string> low;
    for (auto& f : checkLayout(*w.engine, colour))
        if (f.rule == "contrast") low.push_back(f.object + " on " + f.other);
    EXPECT_EQ(low, (std::vector<std::string>{"Canvas/A/T on Canvas/A"}));
    std::filesystem::remove_all(dir);
}

// Builds the smallest content folder that opens: a scene list, one scene with two pictures, and a
// picture table whose single rule covers only paths under A/.
TEST(LayoutLint, APictureWithoutADrawingIsAProblemNamingFileObjectAndPicture) {
    auto dir = std::filesystem::temp_directory_path() / "zootrail-lint-pictures-test";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes.json") << R"({"scenes": [{"name": "T", "file": "scenes/t.json"}]})";
    std::ofstream(dir / "scenes/t.json")
        << R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280],
        "children": [{"name": "Known", "size": [200, 200], "components": [{"type": "Image", "sprite": "A/Known"}]},
                     {"name": "Odd", "size": [200, 200], "components": [{"type": "Image", "sprite": "B/Unknown"}]}]}]})";
    // The pattern is anchored at both ends, so it takes A/Known and leaves B/Unknown without a
    // drawing.
    std::ofstream(dir / "pictures.json") << R"({"pictures": [{"match": "^A/[A-Za-z]+$", "draw": "badge"}]})";
    auto opened = ContentLibrary::open(dir.string());
    ASSERT_TRUE(opened) << opened.error();
    auto content = std::move(*opened);
    ClassRegistry classes;
    // The linter reads the component types from this registry, so the game's classes must be in it
    // before the scene is checked.
    registerGameClasses(classes);
    auto problems = lintContent(classes, *content);
    std::vector<std::string> pictures;
    for (auto& p : problems)
        if (p.find("no drawing") != std::string::npos) pictures.push_back(p);
    EXPECT_EQ(pictures,
              (std::vector<std::string>{
                  "scenes/t.json: object 'Canvas/Odd': Image.sprite: no drawing for the picture 'B/Unknown' in "
                  "pictures.json"}));
    std::filesystem::remove_all(dir);
}

TEST(LayoutText, BreaksAtSpacesThenBetweenSyllables) {
    // 32 px Hangul is 30 px wide: six syllables fit in 190 px.
    EXPECT_EQ(wrapText("토끼를 찾아 걸어가요", 32, 190), (std::vector<std::string>{"토끼를 찾아", "걸어가요"}));
    // With no space to break at, three syllables take 90 px and a fourth would reach 120, so ten
    // syllables split into 3, 3, 3 and 1.
    EXPECT_EQ(wrapText("가나다라마바사아자차", 32, 100),
              (std::vector<std::string>{"가나다", "라마바", "사아자", "차"}));
    // A width of 0 sets no limit, so only the line break in the text counts.
    EXPECT_EQ(wrapText("한 줄\n두 줄", 32, 0), (std::vector<std::string>{"한 줄", "두 줄"}));
    // Widths grow with the font size. At 100 px, A, R, the space and two syllables add up to 351;
    // a syllable of 94 there gives the 30 px at size 32.
    EXPECT_NEAR(textWidth("AR 모드", 100), 73 + 62 + 28 + 94 + 94, 0.5);
}

TEST(LayoutText, AWordWiderThanTheBoxBreaksWhereverItStands) {
    // The page wraps each line it is handed again: a wide word before another word breaks there too.
    EXPECT_EQ(wrapText("가나다라마바사아자차 끝", 32, 100),
              (std::vector<std::string>{"가나다", "라마바", "사아자", "차", "끝"}));
    EXPECT_EQ(wrapText("", 32, 100), (std::vector<std::string>{""}));
}

// Two million bytes, as a pasted answer could hold before the field's limit: without spaces, and as
// short words. Breaking used to cost the cube of a run's length (8,000 syllables took seconds);
// now each character is measured a few times, so these finish at once even in a sanitizer build.
TEST(LayoutText, AHugeTextBreaksInOnePass) {
    std::string run;
    for (int i = 0; i < 666'667; ++i) run += "가";
    auto lines = wrapText(run, 32, 100);  // three syllables (30.08 px each) a line
    ASSERT_EQ(lines.size(), 222'223u);
    EXPECT_EQ(lines.front(), "가가가");
    EXPECT_EQ(lines.back(), "가");
    std::string words;
    while (words.size() < 2'000'000) words += "토끼 ";
    lines = wrapText(words, 32, 190);
    size_t chars = 0;
    for (const std::string& l : lines) {
        EXPECT_LE(textWidth(l, 32), 190) << l;
        chars += l.size();
    }
    EXPECT_EQ(lines.front(), "토끼 토끼");
    EXPECT_EQ(chars + lines.size() - 1, words.size()) << "only the spaces where lines break are gone";
}

TEST(LayoutText, ContrastFollowsRelativeLuminance) {
    // The ratio is (1 + 0.05) / (0 + 0.05) = 21, the highest there is.
    EXPECT_NEAR(contrastRatio("#000000", "#ffffff"), 21.0, 1e-6);
    // This grey on white falls just short of the 4.5 that WCAG asks of normal text, so a small
    // error in the luminance curve would show.
    EXPECT_NEAR(contrastRatio("#777777", "#ffffff"), 4.48, 0.01);
    // A colour not written as # and hex digits gives 0. Real ratios start at 1, so the two cannot
    // be confused.
    EXPECT_EQ(contrastRatio("red", "#ffffff"), 0);
}


// Nothing of the screen is drawn over an animal's picture (rule "animal"), judged from the
// shipped picture table: an effect, a line or a notice over it is found, named with the animal;
// its own label and a screen laid over the whole of it are not.
TEST(LayoutLint, FindsWhatIsDrawnOverAnAnimal) {
    PictureIsAnimal animals = pictureAnimals(ZT_CONTENT_DIR);
    ASSERT_TRUE(animals);
    EXPECT_TRUE(animals("Gps/Rabbit"));
    EXPECT_TRUE(animals("Stage/Rabbit_Clear"));
    EXPECT_FALSE(animals("Stage/Sparkle"));
    EXPECT_FALSE(animals("Card/Rabbit_1_ear"));  // a card is a picture of its fact, labelled
    struct Case {
        const char* what;
        const char* over;  // objects after the animal, in the canvas
        const char* found; // the object named, or "" for none
    };
    const std::string animal =
        R"({"name": "Rabbit", "position": [0, 300], "size": [300, 170], "components": [{"type": "Image", "sprite": "Stage/Rabbit_Clear"}],
            "children": [{"name": "Name", "position": [0, -70], "size": [200, 30], "components": [{"type": "Text", "text": "토끼", "fontSize": 24}]}]})";
    const Case cases[] = {
        {"an effect left on the animal",
         R"({"name": "Effect", "position": [0, 300], "size": [300, 170], "components": [{"type": "Image", "sprite": "Stage/Sparkle"}]})",
         "Canvas/Effect"},
        {"a line over its ears",
         R"({"name": "Line", "position": [0, 340], "size": [400, 60], "components": [{"type": "Text", "text": "정답: 귀", "fontSize": 40}]})",
         "Canvas/Line"},
        {"a line beside it", R"({"name": "Line", "position": [0, 100], "size": [400, 60], "components": [{"type": "Text", "text": "정답: 귀", "fontSize": 40}]})", ""},
        {"a screen laid over the whole of it",
         R"({"name": "Over", "size": [720, 1280], "components": [{"type": "Image", "sprite": "UI/Panel"}],
             "children": [{"name": "Ok", "position": [0, -200], "size": [220, 90], "components": [{"type": "Image", "sprite": "BtnImg/Small"}, {"type": "Button"}]}]})",
         ""},
    };
    for (const Case& c : cases) {
        test::World w;
        w.open({{"title", std::string(R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [)") +
                              animal + "," + c.over + "]}]}"}});
        w.frames(1);
        std::vector<std::string> over;
        for (auto& f : checkLayout(*w.engine, {}, animals))
            if (f.rule == "animal") over.push_back(f.object + " over " + f.other);
        if (*c.found)
            EXPECT_EQ(over, (std::vector<std::string>{std::string(c.found) + " over Canvas/Rabbit"})) << c.what;
        else
            EXPECT_TRUE(over.empty()) << c.what << ": " << (over.empty() ? "" : over[0]);
    }
}

// The shipped guidance keeps its status line off the animal; moved onto it, the check names it.
TEST(LayoutLint, TheGuidancesStatusLineMovedOntoItsAnimalIsFound) {
    test::World w;
    std::string err;
    ASSERT_TRUE(w.openShipped(err)) << err;
    w.engine->loadScene("Gps_Rabbit");
    w.engine->flushPendingLoad();
    w.frames(2);
    SceneObject* status = w.find("Canvas/Status");
    ASSERT_NE(status, nullptr);
    status->get<Text>()->text = "위치가 정확하지 않아요 (오차 65미터)";
    PictureIsAnimal animals = pictureAnimals(ZT_CONTENT_DIR);
    auto over = [&] {
        std::vector<std::string> out;
        for (auto& f : checkLayout(*w.engine, {}, animals))
            if (f.rule == "animal") out.push_back(f.object + " over " + f.other);
        return out;
    };
    EXPECT_TRUE(over().empty());
    // Every note the line says, and two at once (poor accuracy and no compass), fit under the
    // animal without reaching it.
    char poor[256];
    std::snprintf(poor, sizeof poor, LocationStatusLine::kPoor, 65);
    for (std::string note : {std::string(LocationStatusLine::kRefused), std::string(LocationStatusLine::kFailed),
                             std::string(poor) + "\n" + LocationStatusLine::kNoCompass,
                             std::string(LocationStatusLine::kNoCompass) + "\n" + LocationStatusLine::kOffline}) {
        status->get<Text>()->text = note;
        for (auto& f : checkLayout(*w.engine, {}, animals))
            EXPECT_TRUE(f.object != "Canvas/Status" && f.other != "Canvas/Status") << note << ": " << f.message;
    }
    status->local().position = w.find("Canvas/Picture")->local().position;
    EXPECT_EQ(over(), (std::vector<std::string>{"Canvas/Status over Canvas/Picture"}));
}


// A cleared station: its covers go and the animal shows; the covers' sparkle goes with them
// rather than staying on the animal's face.
TEST(LayoutLint, NothingStaysOverAClearedStationsAnimal) {
    for (const char* scene : {"Stage_Rabbit", "Stage_Elephant", "Stage_Alligator", "Stage_Panda"}) {
        test::World w;
        std::string err;
        ASSERT_TRUE(w.openShipped(err)) << err;
        for (const char* key : {"Rabbit Clear", "Elephant Clear", "Alligator Clear", "Panda Clear"})
            w.prefs.setString(key, "True");
        w.engine->loadScene(scene);
        w.engine->flushPendingLoad();
        w.frames(2);
        ASSERT_TRUE(w.find("Canvas/Cleared")->activeInHierarchy()) << scene;
        std::vector<std::string> over;
        for (auto& f : checkLayout(*w.engine, {}, pictureAnimals(ZT_CONTENT_DIR)))
            if (f.rule == "animal") over.push_back(f.object + " over " + f.other);
        EXPECT_TRUE(over.empty()) << scene << ": " << over[0];
    }
}


// A flowchart's dialogue is tapped away, so it is drawn above the panels it speaks over: one
// drawn behind a panel is found, named with the panel.
TEST(LayoutLint, FindsADialogueDrawnBehindAPanel) {
    auto scene = [](bool dialogueFirst) {
        std::string say = R"({"name": "Say", "position": [0, -470], "size": [680, 240],
            "components": [{"type": "Image", "sprite": "UI/Dialogue"}, {"type": "Button"}],
            "children": [{"name": "Line", "size": [640, 160], "components": [{"type": "Text", "text": "정답이에요!"}]}]})";
        std::string quiz = R"({"name": "Quiz", "size": [680, 900], "components": [{"type": "Image", "sprite": "UI/Panel"}],
            "children": [{"name": "Ok", "position": [0, -80], "size": [220, 90], "components": [{"type": "Image", "sprite": "BtnImg/Small"}, {"type": "Button"}]}]})";
        return std::string(R"({"objects": [
            {"name": "Flowchart", "components": [{"type": "Flowchart", "sayPanel": "Canvas/Say", "sayText": "Canvas/Say/Line", "blocks": []}]},
            {"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [)") +
               (dialogueFirst ? say + "," + quiz : quiz + "," + say) + "]}]}";
    };
    for (bool dialogueFirst : {true, false}) {
        test::World w;
        w.open({{"title", scene(dialogueFirst)}});
        w.frames(1);
        std::vector<std::string> behind;
        for (auto& f : checkLayout(*w.engine, {}))
            if (f.rule == "behind") behind.push_back(f.object + " behind " + f.other);
        EXPECT_EQ(behind, dialogueFirst ? std::vector<std::string>{"Canvas/Say behind Canvas/Quiz"}
                                        : std::vector<std::string>{});
    }
}

// The elephant's typed answer: its "정답이에요!" is said while the quiz still shows, above it.
TEST(LayoutLint, TheElephantsRightAnswerIsSaidAboveItsQuiz) {
    test::World w;
    std::string err;
    ASSERT_TRUE(w.openShipped(err)) << err;
    w.engine->loadScene("Stage_Elephant");
    w.engine->flushPendingLoad();
    w.frames(2);
    auto* f = w.find("Flowchart")->get<Flowchart>();
    f->ExecuteBlock("Open Quiz");
    w.frames(2);
    f->ExecuteBlock("Typed Right");
    w.frames(2);
    ASSERT_TRUE(w.find("Canvas/Say")->activeInHierarchy());
    ASSERT_TRUE(w.find("Canvas/Quiz")->activeInHierarchy());
    for (auto& finding : checkLayout(*w.engine, {}))
        EXPECT_NE(finding.rule, "behind") << finding.object << ": " << finding.message;
}

}  // namespace
}  // namespace zt
