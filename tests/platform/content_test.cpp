// Loading content: faults name the file, the object and the field, and leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/content/handed_files.h"
#include "platform/content/json_reader.h"
#include "platform/content/lint.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// One row of the fault table: the JSON text of a scene with a single fault, and the whole error
// line that loading it must log. Both pointers refer to string literals, so rows can be copied
// freely.
struct BadCase {
    const char* scene;
    const char* message;
};

class ContentFaults : public ::testing::TestWithParam<BadCase> {};

// Starts in a sound title scene, asks for the faulty one and then checks three things: the last
// error in the journal, the active scene, and the number of root objects. The message is compared
// in full, so a change of wording in the loader needs the same change in the table.
TEST_P(ContentFaults, LoadFailsNamingFileObjectAndField) {
    test::World w;
    w.open({{"title", R"({"objects": [{"name": "Keep", "components": [{"type": "SoundManager"}]}]})"},
            {"bad", GetParam().scene}});
    // Counted after the title is built and before the load, so that any root the faulty scene
    // leaves behind pushes the later count above this one.
    size_t before = w.engine->roots().size();
    w.engine->loadScene("bad");
    // loadScene only queues the load, which is carried out at the end of a frame. Without this
    // frame the journal would hold no error yet.
    w.frames(1);
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), GetParam().message);
    EXPECT_NE(w.engine->activeScene(), "bad");
    EXPECT_LE(w.engine->roots().size(), before);  // no half-built scene stays
}

// The rows go from a wrong type or field name, through object references and button calls, to
// wrong values and unknown keys. They also pin how a place is written: list positions count from
// zero, an object with an empty name appears as '?', and a fault at the top level, such as
// 'objcts', names no object at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentFaults,
    ::testing::Values(
        BadCase{R"({"objects": [{"name": "C", "components": [{"type": "Titel"}]}]})",
                "bad.json: object 'C': field 'components[0].type': unknown component type 'Titel'"},
        BadCase{R"({"objects": [{"name": "C", "components": [{"type": "Title", "startButon": "C"}]}]})",
                "bad.json: object 'C': field 'Title.startButon': no such field"},
        BadCase{R"({"objects": [{"name": "C", "components": [{"type": "Title", "startButton": "Nowhere"}]}]})",
                "bad.json: object 'C': field 'Title.startButton': no object named 'Nowhere'"},
        BadCase{R"({"objects": [{"name": "C", "children": [{"name": "X"}]}, {"name": "D", "children": [{"name": "X"}]},
                    {"name": "E", "components": [{"type": "Title", "startButton": "X"}]}]})",
                "bad.json: object 'E': field 'Title.startButton': name 'X' is not unique (C/X, D/X); use a path"},
        BadCase{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [{"call": "Title.Reset"}]}]}]})",
            "bad.json: object 'B': field 'Button.onClick': [0]: unknown operation 'Reset' of Title"},
        BadCase{
            R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [{"call": "SoundManager.Play"}]}]}]})",
            "bad.json: object 'B': field 'Button.onClick': [0]: SoundManager.Play needs an 'arg'"},
        BadCase{R"({"objects": [{"name": "T", "components": [{"type": "Text", "fontSize": "big"}]}]})",
                "bad.json: object 'T': field 'Text.fontSize': expected a number, got the string \"big\""},
        BadCase{R"({"objects": [{"name": "T", "activ": true}]})",
                "bad.json: object 'T': field 'activ': unknown object field (name, active, tag, position, rotation, "
                "scale, size, components, children)"},
        BadCase{R"({"objects": [{"name": ""}]})", "bad.json: object '?': field 'name': a non-empty string is required"},
        BadCase{R"({"objcts": []})", "bad.json: field 'objcts': unknown (objects, templates, comment)"}));

TEST(ContentLibraryOpen, ReportsTheFileOfAParseError) {
    auto dir = std::filesystem::temp_directory_path() / "zt-content-test";
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the text is on disk before open() reads it. A named stream would still hold it in
    // its buffer.
    std::ofstream(dir / "scenes.json") << R"({"scenes": [{"name": "T", "file": "scenes/t.json"}]})";
    // The doubled comma makes this invalid JSON, while scenes.json itself is valid, so the error
    // has to name the scene's file and not the list.
    std::ofstream(dir / "scenes" / "t.json") << R"({"objects": [ {"name": "A",, ]})";
    auto opened = ContentLibrary::open(dir.string());
    EXPECT_FALSE(opened);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The rest
    // of the message is left open, and printed if the check fails.
    EXPECT_EQ(opened.error().rfind("scenes/t.json: not valid JSON", 0), 0u) << opened.error();
    // Opening the stream again truncates the list, which now points above the content folder. The
    // refusal is recognised by its own wording, so a mere failure to read the file would not pass.
    std::ofstream(dir / "scenes.json") << R"({"scenes": [{"name": "T", "file": "../../etc/passwd"}]})";
    opened = ContentLibrary::open(dir.string());
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error().find("must stay inside the content folder"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Opened for the phone, only the title's file is parsed at once; a faulty later scene shows when
// it is first built, as an error naming its file, and the game goes on in the scene it was in.
TEST(ContentLibraryOpen, WhenBuiltParsesEachSceneOnFirstUse) {
    // A failed ASSERT returns before the folder is removed. A later run copes with the leftovers,
    // since create_directories accepts an existing folder and each file is written anew.
    auto dir = std::filesystem::temp_directory_path() / "zt-content-lazy-test";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes.json") << R"({"scenes": [{"name": "T", "file": "scenes/t.json"},
        {"name": "Good", "file": "scenes/good.json"}, {"name": "Bad", "file": "scenes/bad.json"}]})";
    std::ofstream(dir / "scenes" / "t.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "scenes" / "good.json") << R"({"objects": [{"name": "B"}]})";
    std::ofstream(dir / "scenes" / "bad.json") << R"({"objects": [ {"name": "C",, ]})";
    EXPECT_FALSE(ContentLibrary::open(dir.string())) << "at once, the fault stops the opening";
    auto opened = ContentLibrary::open(dir.string(), ContentLibrary::Parse::WhenBuilt);
    ASSERT_TRUE(opened) << opened.error();
    auto lib = std::move(*opened);
    // The scenes keep the order of scenes.json: 0 is T, 1 is Good, 2 is Bad. The flags are read
    // before the library moves into the world; after that it is reached through w.content.
    EXPECT_TRUE(lib->scenes()[0].parsed);
    EXPECT_FALSE(lib->scenes()[1].parsed);
    EXPECT_FALSE(lib->scenes()[2].parsed);

    test::World w;
    // The content must be in place before start(), which builds T without any loadScene call.
    w.content = std::move(lib);
    w.start();
    ASSERT_NE(w.find("A"), nullptr);
    w.engine->loadScene("Good");
    // Carries out the queued load at once, so no frame has to run between the request and the
    // checks.
    w.engine->flushPendingLoad();
    EXPECT_NE(w.find("B"), nullptr);
    EXPECT_TRUE(w.content->scenes()[1].parsed);
    w.engine->loadScene("Bad");
    w.engine->flushPendingLoad();
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("scenes/bad.json: not valid JSON", 0), 0u) << errors.back();
    EXPECT_NE(w.find("B"), nullptr) << "the player stays in the scene they were in";
    EXPECT_EQ(w.engine->activeScene(), "Good");
    // A title whose own file is faulty still stops the opening.
    std::ofstream(dir / "scenes" / "t.json") << "{";
    // The library was moved out of `opened` earlier, so the variable is free to take a new result.
    // Even with parsing put off, the title's file is read during the opening, and its lone brace
    // makes that fail.
    opened = ContentLibrary::open(dir.string(), ContentLibrary::Parse::WhenBuilt);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error().rfind("scenes/t.json", 0), 0u) << opened.error();
    std::filesystem::remove_all(dir);
}

// Opened for the phone, a data document is read when the game first asks for it: a faulty one
// opens (the title needs none) and names its file when read; the tools' opening still stops.
TEST(ContentLibraryOpen, WhenBuiltReadsEachDocumentOnFirstUse) {
    auto dir = std::filesystem::temp_directory_path() / "zt-content-lazy-docs-test";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes.json") << R"({"scenes": [{"name": "T", "file": "scenes/t.json"}],
        "data": {"course": "course.json", "encounters": "encounters.json"}})";
    std::ofstream(dir / "scenes" / "t.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "course.json") << R"({"stations": [1, 2]})";
    // The array is never closed, so this document fails to parse while course.json beside it is
    // good.
    std::ofstream(dir / "encounters.json") << R"({"encounters": [)";
    auto atOnce = ContentLibrary::open(dir.string());
    ASSERT_FALSE(atOnce);
    EXPECT_EQ(atOnce.error().rfind("encounters.json", 0), 0u) << atOnce.error();

    auto opened = ContentLibrary::open(dir.string(), ContentLibrary::Parse::WhenBuilt);
    ASSERT_TRUE(opened) << opened.error();
    // Refers to the library still owned by `opened`, which must outlive it. The reference is
    // const, yet document() can be called through it and the parsed flag changes: reading on
    // demand does not count as altering the library.
    const ContentLibrary& lib = **opened;
    EXPECT_FALSE(lib.documents()[0].parsed);
    auto course = lib.document("course");
    ASSERT_TRUE(course) << course.error();
    EXPECT_EQ((*course)->data["stations"].size(), 2u);
    EXPECT_TRUE(lib.documents()[0].parsed);
    auto broken = lib.document("encounters");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().rfind("encounters.json: not valid JSON", 0), 0u) << broken.error();
    // named() answers whether scenes.json lists the document, not whether it can be read:
    // encounters counts as named although its parse has just failed, while map is not listed at
    // all.
    EXPECT_TRUE(lib.named("encounters"));
    EXPECT_FALSE(lib.named("map"));
    EXPECT_FALSE(lib.document("map"));
    std::filesystem::remove_all(dir);
}

// A host that hands its content over in memory (the web page) has the folder read from those
// files alone: the game starts from them, a file never handed over cannot be read even where a
// disk holds one of that name, and the size limit holds as on a disk.
TEST(HandedFiles, AreTheContentFolderAlone) {
    struct Forget {
        ~Forget() { content::forgetHandedFiles(); }
    } forget;
    auto dir = std::filesystem::temp_directory_path() / "zt-handed-test";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "later.json") << R"({"objects": [{"name": "OnDisk"}]})";
    const std::string d = dir.string();
    content::handOver(d, "scenes.json", R"({"scenes": [{"name": "T", "file": "scenes/t.json"},
        {"name": "Later", "file": "scenes/later.json"}]})");
    content::handOver(d, "scenes/t.json", R"({"objects": [{"name": "Old"}]})");
    content::handOver(d, "scenes/t.json", R"({"objects": [{"name": "A"}]})");  // the last copy holds

    auto opened = ContentLibrary::open(d, ContentLibrary::Parse::WhenBuilt);
    ASSERT_TRUE(opened) << opened.error();
    test::World w;
    w.content = std::move(*opened);
    w.start();
    EXPECT_NE(w.find("A"), nullptr);
    w.engine->loadScene("Later");
    w.engine->flushPendingLoad();
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "scenes.json: scene 'Later': field 'file': scenes/later.json: cannot be read");
    EXPECT_EQ(w.find("OnDisk"), nullptr);

    content::handOver(d, "big.json", std::string(20, 'x'));
    auto big = content::readBytes(d, "big.json", 10, false);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error(), "big.json: larger than 10 bytes");
    auto head = content::readBytes(d, "big.json", 10, true);
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(*head, std::string(10, 'x'));
    // Once the files are forgotten, the folder is its disk again.
    content::forgetHandedFiles();
    EXPECT_TRUE(content::readBytes(d, "scenes/later.json", 100, false));
    std::filesystem::remove_all(dir);
}

TEST(ContentLint, FindsMissingSoundsBlocksAndUnusedClasses) {
    test::World w;
    // The scene holds one good call and two faults. Click exists as an AudioSource under the
    // SoundManager, so entry 0 passes; Clack has no such child, and no block is called Missing, so
    // entries 1 and 2 are reported.
    w.open({{"title", R"({"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager"}],
         "children": [{"name": "Click", "components": [{"type": "AudioSource"}]}]},
        {"name": "LM", "components": [{"type": "LoadManager"}, {"type": "GpsCalc"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [
            {"call": "SoundManager.Play", "arg": "Click"}, {"call": "SoundManager.Play", "arg": "Clack"},
            {"block": "Missing"}]}]}]})"}});
    auto problems = lintContent(w.classes, *w.content);
    std::vector<std::string> want = {"title.json: object 'B': Button.onClick[1]: no sound named 'Clack'",
                                     "title.json: object 'B': Button.onClick[2]: block 'Missing' does not exist"};
    // Must stop the test when too few problems came back, since the lines below step two places
    // past begin().
    ASSERT_GE(problems.size(), want.size());
    // Order counts: the faults found in scenes come first, in the order of the button's entries,
    // and the unused classes follow.
    EXPECT_EQ(std::vector<std::string>(problems.begin(), problems.begin() + 2), want);
    // The rest: every game class this one scene leaves out; the play state and sound player are used.
    std::set<std::string> unused(problems.begin() + 2, problems.end());
    EXPECT_TRUE(unused.count("class Title is used by no scene"));
    EXPECT_FALSE(unused.count("class LoadManager is used by no scene"));
    EXPECT_FALSE(unused.count("class SoundManager is used by no scene"));
    for (auto& p : unused)
        EXPECT_TRUE(p.rfind("class ", 0) == 0 && p.find(" is used by no scene") != std::string::npos) << p;
}

// Every scene is checked after the title: a title that does not build is said once, not once for
// each scene with every class after it "used by no scene" (81 lines for one fault).
TEST(ContentLint, AFaultInTheTitleIsReportedOnce) {
    ClassRegistry classes;
    registerGameClasses(classes);
    std::vector<SceneEntry> scenes;
    scenes.push_back({"title", "title.json", nlohmann::json::parse(R"({"objects": [{"name": "A",
        "components": [{"type": "Nope"}]}]})"),
                      true});
    for (const char* n : {"one", "two", "three"})
        scenes.push_back({n, std::string(n) + ".json", nlohmann::json::parse(R"({"objects": []})"), true});
    auto content = ContentLibrary::fromScenes(std::move(scenes));
    auto problems = lintContent(classes, *content);
    EXPECT_EQ(std::count(problems.begin(), problems.end(),
                         "title.json: object 'A': field 'components[0].type': unknown component type 'Nope'"),
              1);
    for (const std::string& p : problems) EXPECT_EQ(p.find("used by no scene"), std::string::npos) << p;
}

// Title appears only on a child inside a template, so the lint has to walk down through templates
// as well as scene objects. LoadManager is the control: it is named nowhere, and its single report
// shows that the check for unused classes did run.
TEST(ContentLint, AClassNamedOnlyByATemplateCountsAsUsed) {
    test::World w;
    w.open({{"title", R"({"objects": [{"name": "A"}],
        "templates": [{"name": "Copy", "children": [{"name": "Inner", "components": [{"type": "Title"}]}]}]})"}});
    auto problems = lintContent(w.classes, *w.content);
    EXPECT_EQ(std::count(problems.begin(), problems.end(), "class Title is used by no scene"), 0);
    EXPECT_EQ(std::count(problems.begin(), problems.end(), "class LoadManager is used by no scene"), 1);
}

TEST(ContentLint, TheShippedContentIsSound) {
    // Opened without putting off the parse, so a fault in any listed scene or document fails here,
    // before the lint starts.
    auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    ASSERT_TRUE(opened) << opened.error();
    auto content = std::move(*opened);
    ClassRegistry classes;
    registerGameClasses(classes);
    auto problems = lintContent(classes, *content);
    // One failure for each problem, so a single run shows the full list.
    for (auto& p : problems) ADD_FAILURE() << p;
}

// A class's table is filled when it is first looked up: by name, by a part's type or in the list of
// all, each way gives the same fields and operations for every class the game registers.
TEST(ClassTables, AreTheSameWhicheverWayAClassIsFirstLookedUp) {
    ClassRegistry listed;
    registerGameClasses(listed);
    // Flattens a class's table into lines that can be compared. The prefixes keep a field and an
    // operation of the same name apart, and comparing vectors makes the order count too. Only
    // names are compared, not types or defaults.
    auto names = [](const ClassInfoBase& info) {
        std::vector<std::string> out;
        for (auto& f : info.fields) out.push_back("field " + f->name);
        for (auto& o : info.ops) out.push_back("op " + o.name);
        for (auto& b : info.blocks) out.push_back("block " + b);
        for (auto& b : info.blockFields) out.push_back("names a block " + b.field);
        return out;
    };
    size_t described = 0;
    for (auto& info : listed.all()) {
        // Fresh registries for each class, so the lookup under test really is the first one. A
        // shared registry might already have been filled by an earlier turn of the loop.
        ClassRegistry byName, byType;
        registerGameClasses(byName);
        registerGameClasses(byType);
        const ClassInfoBase* named = byName.find(info->name);
        ASSERT_NE(named, nullptr) << info->name;
        // Makes a part on its own, attached to no object, just to have something whose type can be
        // looked up.
        auto part = info->create();
        const ClassInfoBase* typed = byType.of(*part);
        ASSERT_NE(typed, nullptr) << info->name;
        EXPECT_EQ(names(*named), names(*info)) << info->name;
        // A family member registered under its own name shares its base's table.
        EXPECT_EQ(names(*typed), names(*listed.find(typed->name))) << info->name;
        if (!info->fields.empty() || !info->ops.empty()) ++described;
    }
    // Two empty tables are equal, so the comparisons above would also pass if nothing were ever
    // filled. More than half of the classes must therefore have a field or an operation; of 41
    // classes, at least 21.
    EXPECT_GT(described, listed.all().size() / 2);
}

}  // namespace
}  // namespace zt
