#pragma once
// The game's words, one table per language (content/texts/ko.json is the source, every other
// language translates it key for key), and the filling in of their placeholders.
//
// A text names its values in braces: "{name}를 만나 보세요", "{metres}미터". In Korean a particle
// written after a placeholder takes the form the value asks for ("{name}를" gives "기린을" and
// "토끼를"); in English "{name:a}" is the value with its article ("an elephant", "a rabbit") and
// "{count:stamp|stamps}" the form the count asks for ("1 stamp" is written "{count} {count:stamp|stamps}").
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/outcome.h"

namespace zt {

using TextArgs = std::vector<std::pair<std::string, std::string>>;

class Texts {
public:
    static constexpr const char* kSource = "ko";  // the language every table translates

    // Adds one language's table read from `file` (for messages); a fault naming the file and the
    // key when it is no object of non-empty strings.
    Outcome<> add(const std::string& language, const std::string& file, const nlohmann::json& table);

    bool has(std::string_view language) const { return tables_.count(std::string(language)) != 0; }
    std::vector<std::string> languages() const;
    bool empty() const { return tables_.empty(); }
    // The text of `key` in `language`, else in the source language, else the key itself (a key
    // the content check would have refused; the player sees the key rather than nothing).
    const std::string& get(std::string_view language, std::string_view key) const;
    bool contains(std::string_view language, std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>* table(std::string_view language) const;
    const std::string& fileOf(std::string_view language) const;

    // Every fault between the tables: a key of the source missing from another table, a key
    // another table has and the source has not, placeholders that differ from the source's, Hangul
    // in a table of a language not written in it.
    std::vector<std::string> check() const;

private:
    struct Table {
        std::string file;
        std::map<std::string, std::string, std::less<>> texts;
    };
    std::map<std::string, Table, std::less<>> tables_;
};

// `pattern` with its placeholders filled from `args` (a placeholder with no value is left as it
// stands), in the grammar of `language`.
std::string formatText(std::string_view language, std::string_view pattern, const TextArgs& args);

// The names of a pattern's placeholders ("{name}", "{name:a}" and "{n:x|y}" all name "name"/"n").
std::set<std::string> placeholdersOf(std::string_view pattern);

// Whether `text` holds a Hangul syllable or letter.
bool hasHangul(std::string_view text);

}  // namespace zt
