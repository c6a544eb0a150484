/*
 * Builds the content library from scenes.json and hands out its scenes, data documents and text
 * tables. Opening checks the list in order (scenes, then data, then texts) and stops at the first
 * fault. Reading an entry's JSON goes through one shared parse step, which runs at opening or on
 * first request and fills the entry in place. The entry lists are therefore mutable, and lookups
 * that look read-only may read a file and can fail. A library made from memory skips all file
 * access.
 */
#include "platform/content/library.h"

#include <type_traits>

#include "platform/content/json_reader.h"
#include "platform/util/cut.h"

namespace zt {

namespace {

// Where the scene list names a file: a file that cannot be read is the list's fault as much.
std::string namedBy(const SceneEntry& s) { return "scenes.json: scene '" + cutText(s.name) + "': field 'file': "; }
// The two overloads let the parse template pick the wording by entry type.
std::string namedBy(const DataEntry& d) { return "scenes.json: data '" + cutText(d.name) + "': "; }

}  // namespace

// Fills the entry's data at most once. After a fault `parsed` stays false, so the next request
// reads the file again.
template <class Entry>
Outcome<> ContentLibrary::parse(Entry& e) const {
    if (e.parsed) return {};
    auto bytes = content::readBytes(dir_, e.file, content::kMaxBytes, false);
    // A file that cannot be read is reported with the list entry that names it; bad JSON below is
    // reported under the file's own name, because there the list is not at fault.
    if (!bytes) return fault(namedBy(e) + bytes.error());
    auto data = content::parse(*bytes, e.file);
    if (!data) return data.fault();
    // Only scenes must be objects; a data document may be any JSON value, such as a list.
    if constexpr (std::is_same_v<Entry, SceneEntry>)
        if (!data->is_object()) return fault(cutText(e.file) + ": a scene file must hold a JSON object");
    e.data = std::move(*data);
    e.parsed = true;
    return {};
}

Outcome<std::unique_ptr<ContentLibrary>> ContentLibrary::open(const std::string& dir, Parse parse) {
    auto read = content::readFile(dir, "scenes.json");
    if (!read) return read.fault();
    nlohmann::json& list = *read;
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
        return fault("scenes.json: field 'scenes' must be a list of {\"name\", \"file\"}");
    auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary);
    // Must be set before the first parse below, which reads files relative to it.
    lib->dir_ = dir;
    for (size_t i = 0; i < list["scenes"].size(); ++i) {
        const auto& e = list["scenes"][i];
        std::string where = "scenes.json: scenes[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string())
            return fault(where + ": needs string fields 'name' and 'file'");
        // `parsed` is given as false because the struct's default of true means the data is
        // already there.
        SceneEntry s{e["name"].get<std::string>(), e["file"].get<std::string>(), {}, false};
        // Any ".." in the name is refused, wherever it stands: "../a.json" fails, and so does
        // "a..b.json". A leading slash fails too.
        if (s.file.find("..") != std::string::npos || (!s.file.empty() && s.file[0] == '/'))
            return fault(where + ": field 'file' must stay inside the content folder");
        // Names must be unique because indexOf stops at the first match. Only entries already
        // added are searched, so the fault falls on the later one.
        if (lib->indexOf(s.name) >= 0) return fault(where + ": scene '" + s.name + "' listed twice");
        // The list is empty only while scene 0 is handled, so with WhenBuilt just the title is
        // read here. The test has to come before the push_back.
        if (parse == Parse::AtOnce || lib->scenes_.empty())
            if (auto parsed = lib->parse(s); !parsed) return parsed.fault();
        lib->scenes_.push_back(std::move(s));
    }
    if (lib->scenes_.empty()) return fault("scenes.json: field 'scenes' is empty");
    if (auto d = list.find("data"); d != list.end()) {
        if (!d->is_object()) return fault("scenes.json: field 'data' must map names to files");
        for (auto& [name, file] : d->items()) {
            std::string where = "scenes.json: data '" + name + "'";
            if (!file.is_string()) return fault(where + ": must be a file name");
            DataEntry doc{name, file.get<std::string>(), {}, false};
            if (doc.file.find("..") != std::string::npos || (!doc.file.empty() && doc.file[0] == '/'))
                return fault(where + ": the file must stay inside the content folder");
            if (parse == Parse::AtOnce)
                if (auto parsed = lib->parse(doc); !parsed) return parsed.fault();
            lib->documents_.push_back(std::move(doc));
        }
    }
    // Text tables are read here in both parse modes; they have no deferred form.
    if (auto t = list.find("texts"); t != list.end()) {
        if (!t->is_object()) return fault("scenes.json: field 'texts' must map languages to files");
        for (auto& [language, file] : t->items()) {
            std::string where = "scenes.json: texts '" + language + "'";
            if (!file.is_string()) return fault(where + ": must be a file name");
            const std::string f = file.get<std::string>();
            if (f.find("..") != std::string::npos || (!f.empty() && f[0] == '/'))
                return fault(where + ": the file must stay inside the content folder");
            auto table = content::readFile(dir, f);
            if (!table) return table.fault();
            if (auto added = lib->texts_.add(language, f, *table); !added) return added.fault();
        }
        // Checked after the loop so that the order of the languages does not matter. An empty
        // "texts" object passes and leaves the library without tables.
        if (!lib->texts_.empty() && !lib->texts_.has(Texts::kSource))
            return fault(std::string("scenes.json: field 'texts': names no table for '") + Texts::kSource + "'");
    }
    return lib;
}

// Entries keep the default `parsed` = true unless the caller says otherwise, so their data is used
// as given and no file is looked for.
std::unique_ptr<ContentLibrary> ContentLibrary::fromScenes(std::vector<SceneEntry> scenes,
                                                           std::vector<DataEntry> documents) {
    auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary);
    lib->scenes_ = std::move(scenes);
    lib->documents_ = std::move(documents);
    return lib;
}

// The pointer refers into the library's own list, so it must not outlive the library.
Outcome<const DataEntry*> ContentLibrary::document(std::string_view name) const {
    for (DataEntry& d : documents_)
        if (d.name == name) {
            if (auto parsed = parse(d); !parsed) return parsed.fault();
            return &d;
        }
    const std::string n(name);
    return fault("scenes.json: field 'data': names no " + n + " (\"" + n + "\": \"" + n + ".json\")");
}

namespace {

// The value at `pointer` in `doc` is set when it exists or its parent is an object.
Outcome<> setAt(nlohmann::json& doc, const std::string& file, const std::string& pointer, nlohmann::json value) {
    const std::string where = file + ": " + (pointer.empty() ? "the whole file" : "'" + pointer + "'");
    try {
        const nlohmann::json::json_pointer at(pointer);
        // An empty pointer means the whole document, which would be replaced outright.
        if (at.empty()) return fault(where + ": name a value inside the file");
        // With {"a": {"b": 1}}, "/a/b" is overwritten and "/a/c" is added, but "/a/b/c" is refused
        // because its parent is a number. A list cannot grow this way either, since its parent is
        // no object.
        if (!doc.contains(at)) {
            const nlohmann::json::json_pointer parent = at.parent_pointer();
            if (!doc.contains(parent) || !doc.at(parent).is_object()) return fault(where + ": there is no such value");
        }
        doc[at] = std::move(value);
    } catch (const nlohmann::json::exception& e) {
        // A malformed pointer, or an array index that is no number.
        return fault(where + ": " + e.what());
    }
    return {};
}

}  // namespace

// Matches by file, not by name, scenes first. The entry is parsed before the edit; otherwise a
// later first read would overwrite the change.
Outcome<> ContentLibrary::setValue(std::string_view file, const std::string& pointer, nlohmann::json value) {
    auto edit = [&](auto& entry) -> Outcome<> {
        if (auto parsed = parse(entry); !parsed) return parsed.fault();
        return setAt(entry.data, entry.file, pointer, std::move(value));
    };
    for (SceneEntry& e : scenes_)
        if (e.file == file) return edit(e);
    for (DataEntry& d : documents_)
        if (d.file == file) return edit(d);
    return fault(std::string(file) + ": no scene file or data document of the scene list");
}

// Looks only at the list, so it never reads a file.
bool ContentLibrary::named(std::string_view document) const {
    for (const DataEntry& d : documents_)
        if (d.name == document) return true;
    return false;
}

std::shared_ptr<const void> ContentLibrary::derived(std::string_view document) const {
    auto it = derived_.find(document);
    return it == derived_.end() ? nullptr : it->second;
}

// Replaces whatever was kept under the same name.
void ContentLibrary::keepDerived(std::string_view document, std::shared_ptr<const void> made) const {
    derived_[std::string(document)] = std::move(made);
}

// The result is the place in the scene list, or -1 when the name is unknown.
int ContentLibrary::indexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

Outcome<const SceneEntry*> ContentLibrary::scene(const std::string& name) const {
    int i = indexOf(name);
    if (i < 0) return fault("no scene named '" + name + "'");
    SceneEntry& s = scenes_[static_cast<size_t>(i)];
    if (auto parsed = parse(s); !parsed) return parsed.fault();
    return &s;
}

}  // namespace zt
