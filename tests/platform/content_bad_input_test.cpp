// Bad content files: each row a file as an author (or an accident) might leave it, and the
// outcome: the library refuses to open, the scene refuses to load, or the content check reports
// it, always with a message that names the file (and the object and field where there is one),
// quotes at most a short piece of the offending value, and never takes the game down.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/json_reader.h"
#include "platform/content/lint.h"
#include "platform/engine/field_codecs.h"
#include "tests/support/world.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

enum class Stage { Open, Load, Lint };
enum class Make { SceneText, ListText, Fifo, SymlinkOut, Oversize, PicturesDir, PicturesFifo, NoPictures };

struct ContentRow {
    const char* what;
    Make make;
    std::string text;  // the scene file (or scenes.json) for SceneText / ListText
    Stage stage;       // where the fault is reported
    const char* expect;
    std::string encounters = {};  // when set: the encounters document the scene list names
    std::string pictures = {};    // when set: the picture table (else one that draws every picture)
};

std::string nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
    std::string s;
    s.reserve((open.size() + close.size()) * static_cast<size_t>(n) + inner.size());
    for (int i = 0; i < n; ++i) s += open;
    s += inner;
    for (int i = 0; i < n; ++i) s += close;
    return s;
}

const char* kTitle = R"({"objects": [{"name": "Keep", "components": [{"type": "SoundManager"}]}]})";
const char* kList =
    R"({"scenes": [{"name": "title", "file": "scenes/title.json"}, {"name": "bad", "file": "scenes/bad.json"}]})";
const char* kListWithEncounters =
    R"({"data": {"encounters": "encounters.json"}, "scenes": [{"name": "title", "file": "scenes/title.json"},
        {"name": "bad", "file": "scenes/bad.json"}]})";

// The shipped encounters document with one change made by `edit` to the entry of class `cls`
// (or, for an empty class, to the whole document).
std::string encounters(const std::string& cls, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json doc;
    for (const DataEntry& d : test::World::shippedDocuments())
        if (d.name == "encounters") doc = d.data;
    if (cls.empty()) edit(doc);
    for (auto& e : doc["encounters"])
        if (e["class"] == cls) edit(e);
    return doc.dump();
}

const char* kAllPictures = R"({"pictures": [{"match": ".*", "draw": "badge"}]})";

std::string withNul(const std::string& head, const std::string& tail) { return head + std::string(1, '\0') + tail; }

std::vector<ContentRow> rows() {
    std::string chain = R"({"objects": [)" + nested(R"({"name": "c", "children": [)", "", "]}", 15000) + "]}";
    std::string deepField = R"({"objects": [{"name": "T", "components": [{"type": "Text", "fontSize": )" +
                            nested("[", "1", "]", 100000) + "}]}]}";
    std::string longName = R"({"objects": [{"name": ")" + std::string(3 << 20, 'n') + R"(", "activ": 1}]})";
    std::string longNumber = R"({"objects": [{"name": "T", "position": [1)" + std::string(200000, '0') + "e400, 0]}]}";
    return {
        {"a number beyond double range", Make::SceneText, R"({"objects": [{"name": "P", "position": [1e400, 0]}]})",
         Stage::Open, "scenes/bad.json: not valid JSON ("},
        {"a number beyond double range in scenes.json", Make::ListText,
         R"({"scenes": [{"name": "title", "file": "scenes/title.json", "x": -1e400}]})", Stage::Open,
         "scenes.json: not valid JSON ("},
        {"a very long number is quoted short", Make::SceneText, longNumber, Stage::Open,
         "scenes/bad.json: not valid JSON ("},
        {"a children chain 15000 deep", Make::SceneText, chain, Stage::Open,
         "scenes/bad.json: object 'c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/"},
        {"a 100000-deep array in a field", Make::SceneText, deepField, Stage::Open, "nested deeper than 100 levels"},
        {"a duplicate key", Make::SceneText, R"({"objects": [{"name": "A", "position": [1, 2], "position": [3, 4]}]})",
         Stage::Open, "scenes/bad.json: object 'A': at objects[0]: key 'position' appears twice in one object"},
        {"a duplicate key in scenes.json", Make::ListText,
         R"({"scenes": [{"name": "title", "name": "x", "file": "scenes/title.json"}]})", Stage::Open,
         "scenes.json: object 'title': at scenes[0]: key 'name' appears twice in one object"},
        {"a FIFO as a scene file", Make::Fifo, "", Stage::Open, "scenes/bad.json: not a regular file"},
        {"a symlink out of the content folder", Make::SymlinkOut, "", Stage::Open,
         "scenes/bad.json: leads outside the content folder"},
        {"a file over the size limit", Make::Oversize, "", Stage::Open, "scenes/bad.json: larger than 4194304 bytes"},
        {"a 3 MB name is cut in the message", Make::SceneText, longName, Stage::Load,
         "scenes/bad.json: object 'nnnnnnnnnnnnnnnnnnnn"},
        {"a float field beyond float range", Make::SceneText, R"({"objects": [{"name": "P", "position": [1e39, 0]}]})",
         Stage::Load, "scenes/bad.json: object 'P': field 'position': the number 1e+39 is out of range"},
        {"a float part field beyond float range", Make::SceneText,
         R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "volume": -3.5e38}]}]})", Stage::Load,
         "scenes/bad.json: object 'S': field 'AudioSource.volume': the number is out of range: -3.5e+38"},
        {"an int field beyond int range", Make::SceneText,
         R"({"objects": [{"name": "R", "components": [{"type": "Renderer", "sortingOrder": 4294967296}]}]})",
         Stage::Load,
         "scenes/bad.json: object 'R': field 'Renderer.sortingOrder': the whole number 4294967296 is out of range"},
        {"a fractional int field", Make::SceneText,
         R"({"objects": [{"name": "R", "components": [{"type": "Renderer", "sortingOrder": 1.5}]}]})", Stage::Load,
         "scenes/bad.json: object 'R': field 'Renderer.sortingOrder': expected a whole number in range, got 1.5"},
        {"two top objects with one name", Make::SceneText,
         R"({"objects": [{"name": "Guide", "components": [{"type": "GpsCalc"}]}, {"name": "Guide", "components": [{"type": "GpsCalc"}]}]})",
         Stage::Load,
         "scenes/bad.json: object 'Guide': field 'name': another object at the top of the scene has this name"},
        {"two templates with one name", Make::SceneText,
         R"({"objects": [], "templates": [{"name": "T"}, {"name": "T"}]})", Stage::Load,
         "scenes/bad.json: field 'templates': two templates are named 'T'"},
        {"junk after a NUL in a scene file", Make::SceneText, withNul(R"({"objects": []})", R"(, "objects": 7})"),
         Stage::Open, "scenes/bad.json: a NUL byte at byte 16; content files are text"},
        {"junk after a NUL in scenes.json", Make::ListText,
         withNul(R"({"scenes": [{"name": "title", "file": "scenes/title.json"}]})", "junk"), Stage::Open,
         "scenes.json: a NUL byte at byte 61"},
        {"a scene file the list names that is not there", Make::ListText,
         R"({"scenes": [{"name": "title", "file": "scenes/title.json"}, {"name": "x", "file": "scenes/nowhere.json"}]})",
         Stage::Open, "scenes.json: scene 'x': field 'file': scenes/nowhere.json: cannot be read"},
        {"a picture table over the size limit",
         Make::SceneText,
         kTitle,
         Stage::Lint,
         "pictures.json: larger than 4194304 bytes",
         {},
         R"({"pictures": [], "comment": ")" + std::string(content::kMaxBytes, 'x') + "\"}"},
        {"a picture table 5000 levels deep",
         Make::SceneText,
         kTitle,
         Stage::Lint,
         "pictures.json: at pictures[0][0][0]",
         {},
         R"({"pictures": )" + nested("[", "1", "]", 5000) + "}"},
        {"a key twice in a picture rule",
         Make::SceneText,
         kTitle,
         Stage::Lint,
         "pictures.json: at pictures[0]: key 'match' appears twice in one object",
         {},
         R"({"pictures": [{"match": "^A$", "match": ".*"}]})"},
        {"a picture rule's colour that is null",
         Make::SceneText,
         kTitle,
         Stage::Lint,
         "pictures.json: pictures[0]: field 'base': must be a colour \"#rrggbb\"",
         {},
         R"({"pictures": [{"match": ".*", "base": null}]})"},
        {"a picture rule with a back reference",
         Make::SceneText,
         kTitle,
         Stage::Lint,
         "pictures.json: pictures[0]: field 'match': at byte 7: the escape '\\1' is not accepted",
         {},
         R"({"pictures": [{"match": "^(a)x\\1$"}]})"},
        {"a picture table that is a folder", Make::PicturesDir, "", Stage::Lint, "pictures.json: not a regular file"},
        {"a picture table that is a pipe", Make::PicturesFifo, "", Stage::Lint, "pictures.json: not a regular file"},
        {"no picture table", Make::NoPictures, "", Stage::Lint, "pictures.json: cannot be read"},
        // A backtracking matcher takes 2^n steps for this pattern on n letters; the table's own takes n.
        {"a picture pattern that backtracks badly",
         Make::SceneText,
         R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [{"name": "P",
            "size": [100, 100], "components": [{"type": "Image", "sprite": ")" +
             std::string(40, 'a') + R"("}]}]}]})",
         Stage::Lint,
         "scenes/bad.json: object 'Canvas/P': Image.sprite: no drawing for the picture 'aaaaaaaa",
         {},
         R"({"pictures": [{"match": "^(a*)*b$"}, {"match": "^(a|aa)+c$"}]})"},
        {"a misspelt key in a dialogue step", Make::SceneText,
         R"({"objects": [{"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "Go", "steps": [
            {"say": "안녕", "secnds": 2}]}]}]}]})",
         Stage::Load,
         "scenes/bad.json: object 'F': field 'Flowchart.blocks': [0]: steps: [0]: unknown key 'secnds' (say, who, "
         "seconds)"},
        {"a misspelt key in a button action", Make::SceneText,
         R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [{"show": "B", "wh0": "x"}]}]}]})",
         Stage::Load, "scenes/bad.json: object 'B': field 'Button.onClick': [0]: unknown key 'wh0' (show)"},
        {"a dialogue line shown for 1e308 seconds", Make::SceneText,
         R"({"objects": [{"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "Go", "steps": [
            {"say": "안녕", "seconds": 1e308}]}]}]}]})",
         Stage::Load, "'seconds' must be seconds, 0 ... 3600, got number 1e+308"},
        {"a font size of 0", Make::SceneText,
         R"({"objects": [{"name": "T", "components": [{"type": "Text", "text": "a", "fontSize": 0}]}]})", Stage::Load,
         "scenes/bad.json: object 'T': field 'Text.fontSize': must be a whole number of pixels, 1 ... 400, got 0"},
        {"a fractional font size", Make::SceneText,
         R"({"objects": [{"name": "T", "components": [{"type": "Text", "text": "a", "fontSize": 28.5}]}]})",
         Stage::Load,
         "scenes/bad.json: object 'T': field 'Text.fontSize': must be a whole number of pixels, 1 ... 400, got 28.5"},
        {"a negative size", Make::SceneText, R"({"objects": [{"name": "P", "size": [-10, 10]}]})", Stage::Load,
         "scenes/bad.json: object 'P': field 'size': a size is 0 ... 20000 pixels each way, got [-10, 10]"},
        {"a size of 1.8e19", Make::SceneText, R"({"objects": [{"name": "P", "size": [1.8e19, 10]}]})", Stage::Load,
         "scenes/bad.json: object 'P': field 'size': a size is 0 ... 20000 pixels each way, got [1.80000004e+19, 10]"},
        {"a number too small for a double", Make::SceneText, R"({"objects": [{"name": "P", "position": [1e-400, 0]}]})",
         Stage::Open,
         "scenes/bad.json: object 'P': at objects[0].position[0]: the number 1e-400 is too small for a double"},
        {"a label of 100 KB", Make::SceneText,
         R"({"objects": [{"name": "T", "size": [300, 60], "components": [{"type": "Text", "text": ")" +
             std::string(100000, 'x') + R"("}]}]})",
         Stage::Load, "scenes/bad.json: object 'T': field 'Text.text': a text of 100000 bytes, longer than the 4000"},
        {"a dialogue line of 900 KB", Make::SceneText,
         R"({"objects": [{"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "Go", "steps": [
            {"say": ")" +
             std::string(900000, 'x') + R"("}]}]}]}]})",
         Stage::Load, "'say': a text of 900000 bytes, longer than the 4000 a content text may hold"},
        {"a scene of 39,521 objects", Make::SceneText,
         R"({"objects": [{"name": "Many", "children": [)" +
             [] {
                 std::string c;
                 for (int i = 0; i < 39521; ++i) c += std::string(i ? "," : "") + R"({"name": "c"})";
                 return c;
             }() +
             "]}]}",
         Stage::Load,
         "scenes/bad.json: object 'Many/c': the scene holds more than 1000 objects, the most a scene may hold"},
        {"an unknown block in the AR view switch", Make::SceneText, R"({"objects": [
            {"name": "Flowchart", "components": [{"type": "Flowchart", "blocks": [{"name": "Go", "steps": []}]}]},
            {"name": "Fill", "components": [{"type": "Image"}]},
            {"name": "Hold", "components": [{"type": "ARtageted_Game", "fill": "Fill", "fc": "Flowchart",
              "targetBlock": "Og", "enableSpeed": 0.1, "enableMaxTime": 1}]}]})",
         Stage::Lint, "scenes/bad.json: object 'Hold': field 'ARtageted_Game.targetBlock': block 'Og' does not exist"},
        {"an encounter action's food the behaviour has not", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: RabbitAR: field 'actions[2].food': must be one of \"carrot\", \"meat\", \"tree\"",
         encounters("RabbitAR", [](nlohmann::json& e) { e["actions"][2]["food"] = "cake"; })},
        {"an encounter with four right answers", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: TigerAR: field 'quiz.right': lists 4 right answers; an encounter has 2 or 3",
         encounters("TigerAR", [](nlohmann::json& e) { e["quiz"]["right"].push_back("줄무늬가 없어요"); })},
        {"an encounter action's block the entry does not define", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: PandaAR: field 'actions[1].block': block 'Roar Sound' is not among the entry's blocks",
         encounters("PandaAR", [](nlohmann::json& e) { e["actions"][1]["block"] = "Roar Sound"; })},
        {"an encounter's clear key no station has", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: GiraffeAR: field 'clearKey': 'Girafe Clear' is no station's clear key",
         encounters("GiraffeAR", [](nlohmann::json& e) { e["clearKey"] = "Girafe Clear"; })},
        {"an encounter's held object the behaviour has not", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: SeagulAR: field 'hold': must be one of \"nothing\", \"rabbitOn\", \"self\", \"tiger\"",
         encounters("SeagulAR", [](nlohmann::json& e) { e["hold"] = "wing"; })},
        {"an encounter's action with neither parameter", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: AlligatorAR: field 'actions[0].param': must name the animation parameter",
         encounters("AlligatorAR", [](nlohmann::json& e) { e["actions"][0].erase("param"); })},
        {"an encounter left out", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: ElephantAR: field 'encounters': has no entry for this encounter",
         encounters("",
                    [](nlohmann::json& d) {
                        auto& list = d["encounters"];
                        for (size_t i = 0; i < list.size(); ++i)
                            if (list[i]["class"] == "ElephantAR") list.erase(i);
                    })},
        {"a station part naming no stage class", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: GorillaAR: field 'station.class': 'GorilaStage' is no stage class",
         encounters("GorillaAR", [](nlohmann::json& e) { e["station"]["class"] = "GorilaStage"; })},
        {"a station part whose gate its stage class was built without", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: RabbitAR: field 'station.gate': true, but RabbitStage was built without it (run "
         "content/tools/make_scenes.py",
         encounters("RabbitAR", [](nlohmann::json& e) { e["station"]["gate"] = true; })},
        {"a station part with another cleared picture field than its class", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: ElephantAR: field 'station.clearedPicture': 'pandaImage', but ElephantStage was built "
         "with 'ElephantImage'",
         encounters("ElephantAR", [](nlohmann::json& e) { e["station"]["clearedPicture"] = "pandaImage"; })},
        {"a station part with three card facts", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: TigerAR: field 'station.facts': must be the 4 cards' texts, none empty",
         encounters("TigerAR", [](nlohmann::json& e) { e["station"]["facts"].erase(3); })},
        {"a card without its title", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: GorillaAR: field 'station.cards': must be the 4 cards' {\"title\": text, \"picture\": a "
         "word in small letters}",
         encounters("GorillaAR", [](nlohmann::json& e) { e["station"]["cards"][2]["title"] = ""; })},
        {"a card's picture that is no word", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: GorillaAR: field 'station.cards': must be the 4 cards' {\"title\": text, \"picture\": a "
         "word in small letters}",
         encounters("GorillaAR", [](nlohmann::json& e) { e["station"]["cards"][0]["picture"] = "../x"; })},
        {"a station part with an extra game the generator has not", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: PandaAR: field 'station.extraGame': must be one of \"slidingPuzzle\", \"typedQuiz\"",
         encounters("PandaAR", [](nlohmann::json& e) { e["station"]["extraGame"] = "sliding"; })},
        {"two animals on one station", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: AlligatorAR: field 'station.class': another entry's station is GiraffeStage",
         encounters("AlligatorAR",
                    [](nlohmann::json& e) {
                        e["station"]["class"] = "GiraffeStage";
                        e["station"]["clearedPicture"] = "pandaImage";
                        e["station"]["gate"] = true;
                        e["station"]["musicButton"] = e["station"]["treat"] = false;
                    })},
        {"an animal without its music", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: SeagulAR: field 'music': must be a text that is not empty",
         encounters("SeagulAR", [](nlohmann::json& e) { e.erase("music"); })},
        {"an animal met after no station's animal", Make::SceneText, kTitle, Stage::Lint,
         "encounters.json: GiraffeAR: field 'after': must name a station's \"animal\"",
         encounters("GiraffeAR", [](nlohmann::json& e) { e["after"] = "Seagul"; })},
        {"an encounter scene without the block its action runs", Make::SceneText, R"({"objects": [
            {"name": "Flowchart", "components": [{"type": "Flowchart", "blocks": [{"name": "Right", "steps": []},
              {"name": "OX Quiz", "steps": []}]}]},
            {"name": "Rabbit", "components": [{"type": "Animator"}]},
            {"name": "Enc", "components": [{"type": "RabbitAR", "anim": "Rabbit", "flowchart": "Flowchart"}]}]})",
         Stage::Lint, "scenes/bad.json: object 'Enc': RabbitAR starts block 'CarrotOff', which does not exist",
         encounters("RabbitAR", [](nlohmann::json&) {})},
    };
}

class ContentBadInput : public ::testing::TestWithParam<ContentRow> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zt-bad-content-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / "title.json") << kTitle;
    }
    void TearDown() override {
        fs::remove_all(dir_);
        fs::remove(outside());
    }
    static fs::path outside() {
        return fs::temp_directory_path() / ("zt-outside-" + std::to_string(::getpid()) + ".json");
    }
    fs::path dir_;
};

TEST_P(ContentBadInput, IsRefusedWithAShortMessageNamingTheFile) {
    const ContentRow& row = GetParam();
    std::ofstream(dir_ / "scenes.json") << (row.make == Make::ListText ? row.text
                                            : row.encounters.empty()   ? std::string(kList)
                                                                       : std::string(kListWithEncounters));
    if (!row.encounters.empty()) std::ofstream(dir_ / "encounters.json") << row.encounters;
    std::ofstream(dir_ / "pictures.json") << (row.pictures.empty() ? std::string(kAllPictures) : row.pictures);
    fs::path bad = dir_ / "scenes" / "bad.json";
    if (row.make == Make::PicturesDir || row.make == Make::PicturesFifo || row.make == Make::NoPictures)
        std::ofstream(bad) << kTitle;
    switch (row.make) {
        case Make::PicturesDir:
            fs::remove(dir_ / "pictures.json");
            fs::create_directory(dir_ / "pictures.json");
            break;
        case Make::PicturesFifo:
            fs::remove(dir_ / "pictures.json");
            ASSERT_EQ(::mkfifo((dir_ / "pictures.json").c_str(), 0600), 0);
            break;
        case Make::NoPictures: fs::remove(dir_ / "pictures.json"); break;
        case Make::SceneText: std::ofstream(bad) << row.text; break;
        case Make::ListText: std::ofstream(bad) << kTitle; break;
        case Make::Fifo: ASSERT_EQ(::mkfifo(bad.c_str(), 0600), 0); break;
        case Make::SymlinkOut: {
            std::ofstream(outside()) << kTitle;
            fs::create_symlink(outside(), bad);
            break;
        }
        case Make::Oversize: {
            std::ofstream out(bad);
            out << R"({"objects": [], "comment": ")" << std::string(content::kMaxBytes, 'x') << "\"}";
            break;
        }
    }
    test::World w;
    auto opened = ContentLibrary::open(dir_.string());
    if (opened) w.content = std::move(*opened);
    std::string message;
    if (row.stage == Stage::Open) {
        ASSERT_EQ(w.content, nullptr) << row.what;
        message = opened.error();
    } else {
        ASSERT_NE(w.content, nullptr) << row.what << ": " << opened.error();
        w.start();
        w.engine->loadScene("bad");
        w.frames(1);
        if (row.stage == Stage::Load) {
            auto errors = w.journal(Event::Error);
            ASSERT_FALSE(errors.empty()) << row.what;
            message = errors.back();
            EXPECT_NE(w.engine->activeScene(), "bad") << row.what;
        } else {
            auto errors = w.journal(Event::Error);
            EXPECT_EQ(w.engine->activeScene(), "bad") << row.what << ": " << (errors.empty() ? "" : errors.back());
            for (auto& p : lintContent(w.classes, *w.content))
                if (p.find(row.expect) != std::string::npos) message = p;
        }
    }
    EXPECT_NE(message.find(row.expect), std::string::npos) << row.what << ":\n" << message.substr(0, 600);
    EXPECT_LT(message.size(), 700u) << row.what << ": the message quotes too much";
}

INSTANTIATE_TEST_SUITE_P(Table, ContentBadInput, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

// The strict reader builds the document as it checks it: what it builds is what the JSON library
// itself reads, for every kind of value, nesting and order, and for every shipped content file.
TEST(ContentReader, BuildsTheSameDocumentAsTheLibrary) {
    std::vector<std::pair<std::string, std::string>> texts = {
        {"kinds", R"({"n": null, "t": true, "f": false, "i": -7, "u": 18446744073709551615, "d": -0.25e-3,
                      "s": "\u00e9 \"q\" 동물", "e": {}, "a": [], "name": 3,
                      "l": [1, [2, [3, {"name": "x", "k": [[], {}, [null]]}]], {"z": 1, "a": 2}, "s"]})"},
        {"an array at the top", R"([[1, 2], {"name": "A", "children": [{"name": "B"}]}, [], "end"])"},
        {"a bare value", "42.5"},
    };
    const fs::path shipped = fs::path(ZT_CONTENT_DIR);
    for (const auto& e : fs::recursive_directory_iterator(shipped))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            texts.emplace_back(e.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    ASSERT_GT(texts.size(), 10u);
    for (const auto& [what, text] : texts) {
        auto read = content::parse(text, "x.json");
        ASSERT_TRUE(read) << what << ": " << read.error();
        EXPECT_EQ(*read, nlohmann::json::parse(text)) << what;
    }
}

// A fault deep in lists and objects is placed by the indexes and keys on the way to it.
TEST(ContentReader, PlacesADuplicateKeyByItsPath) {
    auto read = content::parse(
        R"({"objects": [1, {"name": "A", "children": [[], [{"k": 1}, {"name": "B", "p": 1, "p": 2}]]}]})", "x.json");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "x.json: object 'A/B': at objects[1].children[1][1]: key 'p' appears twice in one object");
}

// Messages about a field never print a whole list or object: a deep one is described instead.
TEST(ContentMessages, ADeepValueIsDescribedNotPrinted) {
    nlohmann::json deep = 1;
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    EXPECT_EQ(codec::kindOf(deep), "a list of 1");
    EXPECT_LT(codec::kindOf(std::string(1 << 20, 'x')).size(), 120u);
}

}  // namespace
}  // namespace zt
