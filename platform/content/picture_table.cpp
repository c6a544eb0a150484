#include "platform/content/picture_table.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace zt {

Outcome<std::shared_ptr<const PictureTable>> PictureTable::open(const std::string& contentDir) {
    using Table = std::shared_ptr<const PictureTable>;
    if (contentDir.empty()) return Table{};  // content held in memory (tests) has no folder
    std::ifstream in(contentDir + "/pictures.json");
    if (!in) return Table{};
    auto fail = [](const std::string& why) { return fault("pictures.json: " + why); };
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object() || !j.contains("pictures") || !j["pictures"].is_array())
        return fail("expected an object with a list 'pictures'");
    auto t = std::make_shared<PictureTable>();
    for (size_t i = 0; i < j["pictures"].size(); ++i) {
        const auto& r = j["pictures"][i];
        std::string at = "pictures[" + std::to_string(i) + "]";
        if (!r.is_object() || !r.contains("match") || !r["match"].is_string())
            return fail(at + ": 'match' must be a pattern");
        try {  // the regular expression library reports a bad pattern by throwing
            t->rules_.push_back({std::regex(r["match"].get<std::string>()), r.value("base", ""),
                                 r.value("draw", "") == "animal"});
        } catch (const std::regex_error&) {
            return fail(at + ": 'match' is not a regular expression: " + r["match"].get<std::string>());
        }
    }
    return Table{std::move(t)};
}

const PictureTable::Rule* PictureTable::find(const std::string& sprite) const {
    for (const Rule& r : rules_)
        if (std::regex_match(sprite, r.match)) return &r;
    return nullptr;
}

std::string PictureTable::base(const std::string& sprite) const {
    const Rule* r = find(sprite);
    return r ? r->base : "";
}

bool PictureTable::animal(const std::string& sprite) const {
    const Rule* r = find(sprite);
    return r && r->animal;
}

}  // namespace zt
