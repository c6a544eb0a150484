#include "platform/content/library.h"

#include <fstream>
#include <sstream>

namespace zt {
namespace {

bool readJson(const std::string& path, const std::string& shown, nlohmann::json& out, std::string& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return err = shown + ": cannot be read", false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = nlohmann::json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
#ifndef JSON_NOEXCEPTION
        // Parse again with exceptions on for the position of the fault.
        try {
            nlohmann::json again = nlohmann::json::parse(ss.str());
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            err = shown + ": not valid JSON (" + e.what() + ")";
            return false;
        }
#endif
        err = shown + ": not valid JSON";
        return false;
    }
    return true;
}

}  // namespace

bool ContentLibrary::parse(SceneEntry& s, std::string& err) const {
    if (s.parsed) return true;
    if (!readJson(dir_ + "/" + s.file, s.file, s.data, err)) return false;
    if (!s.data.is_object()) return err = s.file + ": a scene file must hold a JSON object", false;
    s.parsed = true;
    return true;
}

std::unique_ptr<ContentLibrary> ContentLibrary::open(const std::string& dir, std::string& err, Parse parse) {
    nlohmann::json list;
    if (!readJson(dir + "/scenes.json", "scenes.json", list, err)) return nullptr;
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
    return lib;
}

std::unique_ptr<ContentLibrary> ContentLibrary::fromScenes(std::vector<SceneEntry> scenes) {
    auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary);
    lib->scenes_ = std::move(scenes);
    return lib;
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
