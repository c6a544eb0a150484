#pragma once
// The game's content: the ordered scene list (content/scenes.json, index 0 is the title scene),
// one JSON file per scene, and the data documents the list names under "data" (name -> file,
// e.g. the park's course), all read and parsed once when the library opens.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zt {

struct SceneEntry {
    std::string name;
    std::string file;  // relative to the content folder, e.g. "scenes/title.json"
    nlohmann::json data;
};

// A data document: game data that is no scene (the course), read by the game's own code.
struct DataEntry {
    std::string name;
    std::string file;  // relative to the content folder, e.g. "course.json"
    nlohmann::json data;
};

class ContentLibrary {
public:
    // Null with a message naming the file when the list or a scene file cannot be read or parsed.
    static std::unique_ptr<ContentLibrary> open(const std::string& dir, std::string& err);
    // From data already in memory (tests): scene name -> scene JSON, in order.
    static std::unique_ptr<ContentLibrary> fromScenes(std::vector<SceneEntry> scenes,
                                                      std::vector<DataEntry> documents = {});

    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    int indexOf(const std::string& name) const;
    const SceneEntry* scene(const std::string& name) const;
    const std::string& dir() const { return dir_; }
    // The data document of that name; null when the scene list names none.
    const DataEntry* document(std::string_view name) const;
    const std::vector<DataEntry>& documents() const { return documents_; }

private:
    std::string dir_;
    std::vector<SceneEntry> scenes_;
    std::vector<DataEntry> documents_;
};

}  // namespace zt
