#include "platform/content/library.h"

#include "platform/content/json_reader.h"
#include "platform/util/cut.h"

namespace zt {

bool ContentLibrary::parse(SceneEntry& s, std::string& err) const {
    if (s.parsed) return true;
    if (!content::readFile(dir_, s.file, s.data, err)) return false;
    if (!s.data.is_object()) return err = cutText(s.file) + ": a scene file must hold a JSON object", false;
    s.parsed = true;
    return true;
}

std::unique_ptr<ContentLibrary> ContentLibrary::open(const std::string& dir, std::string& err, Parse parse) {
    nlohmann::json list;
    if (!content::readFile(dir, "scenes.json", list, err)) return nullptr;
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
        return err = "scenes.json: field 'scenes' must be a list of {\"name\", \"file\"}", nullptr;
    auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary);
    lib->dir_ = dir;
    for (size_t i = 0; i < list["scenes"].size(); ++i) {
        const auto& e = list["scenes"][i];
        std::string where = "scenes.json: scenes[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            return err = where + ": needs string fields 'name' and 'file'", nullptr;
        SceneEntry s{e["name"].get<std::string>(), e["file"].get<std::string>(), {}, false};
        if (s.file.find("..") != std::string::npos || (!s.file.empty() && s.file[0] == '/'))
            return err = where + ": field 'file' must stay inside the content folder", nullptr;
        if (lib->indexOf(s.name) >= 0) return err = where + ": scene '" + s.name + "' listed twice", nullptr;
        if ((parse == Parse::AtOnce || lib->scenes_.empty()) && !lib->parse(s, err)) return nullptr;
        lib->scenes_.push_back(std::move(s));
    }
    if (lib->scenes_.empty()) return err = "scenes.json: field 'scenes' is empty", nullptr;
    if (auto d = list.find("data"); d != list.end()) {
        if (!d->is_object()) return err = "scenes.json: field 'data' must map names to files", nullptr;
        for (auto& [name, file] : d->items()) {
            std::string where = "scenes.json: data '" + name + "'";
            if (!file.is_string()) return err = where + ": must be a file name", nullptr;
            DataEntry doc{name, file.get<std::string>(), {}};
            if (doc.file.find("..") != std::string::npos || (!doc.file.empty() && doc.file[0] == '/'))
                return err = where + ": the file must stay inside the content folder", nullptr;
            if (!content::readFile(dir, doc.file, doc.data, err)) return nullptr;
            lib->documents_.push_back(std::move(doc));
        }
    }
    return lib;
}

std::unique_ptr<ContentLibrary> ContentLibrary::fromScenes(std::vector<SceneEntry> scenes,
                                                           std::vector<DataEntry> documents) {
    auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary);
    lib->scenes_ = std::move(scenes);
    lib->documents_ = std::move(documents);
    return lib;
}

const DataEntry* ContentLibrary::document(std::string_view name) const {
    for (const DataEntry& d : documents_)
        if (d.name == name) return &d;
    return nullptr;
}

int ContentLibrary::indexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SceneEntry* ContentLibrary::scene(const std::string& name) const {
    int i = indexOf(name);
    if (i < 0) {
        error_ = "no scene named '" + name + "'";
        return nullptr;
    }
    SceneEntry& s = scenes_[static_cast<size_t>(i)];
    if (!parse(s, error_)) return nullptr;
    return &s;
}

}  // namespace zt
