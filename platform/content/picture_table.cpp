/*
 * Reads the picture rules from the content folder into an ordered list and answers questions about
 * a sprite from the first rule whose pattern matches its whole name. open checks and compiles the
 * rules once; base and animal both go through find, so they rely on the same rule for a given
 * sprite.
 */
#include "platform/content/picture_table.h"

#include "platform/content/json_reader.h"
#include "platform/util/cut.h"

namespace zt {

Outcome<std::shared_ptr<const PictureTable>> PictureTable::open(const std::string& contentDir) {
    using Table = std::shared_ptr<const PictureTable>;
    // A null table is a success here, so callers must test the pointer as well as the outcome.
    if (contentDir.empty()) return Table{};  // content held in memory (tests) has no folder
    // Read as every content file is (its size, nesting, duplicate keys, a regular file): a table
    // that is missing or unreadable is a fault, never a silently skipped check.
    auto read = content::readFile(contentDir, kFile);
    if (!read) return read.fault();
    const nlohmann::json& j = *read;
    auto fail = [](const std::string& why) { return fault(std::string(kFile) + ": " + why); };
    if (!j.is_object() || !j.contains("pictures") || !j["pictures"].is_array())
        return fail("expected an object with a list 'pictures'");
    // Tested before the loop, so an oversized list costs no pattern compiling.
    if (j["pictures"].size() > kMaxRules)
        return fail("field 'pictures': lists " + std::to_string(j["pictures"].size()) + " rules, at most " +
                    std::to_string(kMaxRules) + " are read");
    auto t = std::make_shared<PictureTable>();
    for (size_t i = 0; i < j["pictures"].size(); ++i) {
        const auto& r = j["pictures"][i];
        std::string at = "pictures[" + std::to_string(i) + "]";
        if (!r.is_object() || !r.contains("match") || !r["match"].is_string())
            return fail(at + ": field 'match': must be a pattern (a string)");
        const std::string& text = r["match"].get_ref<const std::string&>();
        auto pattern = PicturePattern::compile(text);
        // One bad rule fails the whole table, with its index counted from 0.
        if (!pattern) return fail(at + ": field 'match': " + pattern.error() + ": " + cutText(text));
        std::string base;
        if (auto b = r.find("base"); b != r.end()) {
            if (!b->is_string()) return fail(at + ": field 'base': must be a colour \"#rrggbb\"");
            base = b->get<std::string>();
        }
        const auto draw = r.find("draw");
        // A missing "draw" or another value simply gives false.
        const bool animal = draw != r.end() && draw->is_string() && draw->get_ref<const std::string&>() == "animal";
        t->rules_.push_back({std::move(*pattern), std::move(base), animal});
    }
    return Table{std::move(t)};
}

const PictureTable::Rule* PictureTable::find(const std::string& sprite) const {
    // File order decides: a narrow rule must stand before a wider one that matches the same
    // sprite.
    for (const Rule& r : rules_)
        if (r.match.matches(sprite)) return &r;
    return nullptr;
}

std::string PictureTable::base(const std::string& sprite) const {
    const Rule* r = find(sprite);
    // Empty both when no rule matches and when the matching rule has no "base".
    return r ? r->base : "";
}

bool PictureTable::animal(const std::string& sprite) const {
    const Rule* r = find(sprite);
    return r && r->animal;
}

}  // namespace zt
