#pragma once
// The game's content: the ordered scene list (content/scenes.json, index 0 is the title scene),
// one JSON file per scene, and the data documents the list names under "data" (name -> file,
// e.g. the park's course). The tools read and parse every file when the library opens, so any
// fault shows at once; the phone parses a scene's file when the scene is first built (the
// title's at once), since parsing all of them was most of its start-up, and a data document
// when the game first reads it (the title reads none).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/outcome.h"
#include "platform/text/texts.h"

namespace zt {

struct SceneEntry {
    std::string name;
    std::string file;  // relative to the content folder, e.g. "scenes/title.json"
    nlohmann::json data;
    bool parsed = true;  // false until a library opened with Parse::WhenBuilt reads the file
};

// A data document: game data that is no scene (the course), read by the game's own code.
struct DataEntry {
    std::string name;
    std::string file;  // relative to the content folder, e.g. "course.json"
    nlohmann::json data;
    bool parsed = true;  // false until a library opened with Parse::WhenBuilt reads the file
};

class ContentLibrary {
public:
    enum class Parse { AtOnce, WhenBuilt };
    // A fault naming the file when the list, a data document or a scene file cannot be read or
    // parsed (with WhenBuilt: the list and the title scene's file; the other scenes and the
    // documents when first asked for).
    static Outcome<std::unique_ptr<ContentLibrary>> open(const std::string& dir, Parse parse = Parse::AtOnce);
    // From data already in memory (tests): scene name -> scene JSON, in order.
    static std::unique_ptr<ContentLibrary> fromScenes(std::vector<SceneEntry> scenes,
                                                      std::vector<DataEntry> documents = {});

    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    int indexOf(const std::string& name) const;
    // The scene with its data (never null); a fault when there is none of that name or its file
    // does not read (naming the file).
    Outcome<const SceneEntry*> scene(const std::string& name) const;
    const std::string& dir() const { return dir_; }
    // The data document of that name (never null); a fault when its file does not read (naming
    // the file) or the scene list names none ("scenes.json: field 'data': names no course
    // ("course": "course.json")"). `named` tells the second from the first.
    Outcome<const DataEntry*> document(std::string_view name) const;
    bool named(std::string_view document) const;
    // What the game's own code made of a document (the course: read and checked), kept so that it
    // is made once per loaded content; null until kept. Only that code knows its type.
    std::shared_ptr<const void> derived(std::string_view document) const;
    void keepDerived(std::string_view document, std::shared_ptr<const void> made) const;
    const std::vector<DataEntry>& documents() const { return documents_; }
    // The words, one table per language (scenes.json's "texts": language -> file), read when the
    // library opens; empty for content without tables.
    const Texts& texts() const { return texts_; }
    Texts& texts() { return texts_; }

    // Changes one value of a scene file or data document (FILE as in the scene list, such as
    // "course.json"), where the JSON pointer names an existing value or a new member of an
    // existing object: for a scenario that plays a variant of the shipped content (a copy of
    // the library, then this). A fault naming the file and pointer when there is no such place.
    Outcome<> setValue(std::string_view file, const std::string& pointer, nlohmann::json value);

private:
    template <class Entry>
    Outcome<> parse(Entry& e) const;
    std::string dir_;
    mutable std::vector<SceneEntry> scenes_;
    mutable std::vector<DataEntry> documents_;
    mutable std::map<std::string, std::shared_ptr<const void>, std::less<>> derived_;
    Texts texts_;
};

}  // namespace zt
