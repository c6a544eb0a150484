/*
 * Keeps one table of texts per language and turns a pattern with placeholders into the text shown.
 * add() checks and stores a table, get() looks a key up with a fall back to the source language,
 * and check() compares the tables with the source table once they are loaded. formatText() and
 * placeholdersOf() find placeholders through the same placeholderAt(), so the check and the output
 * agree on what counts as one.
 */
#include "platform/text/texts.h"

#include <cstdlib>

#include "platform/text/korean.h"

namespace zt {
namespace {

const std::string kEmpty;

// A placeholder at `pattern[i]` ('{'): its name, its option after ':' and its length; false when
// the brace opens no placeholder (no closing brace, or an empty or odd name).
bool placeholderAt(std::string_view pattern, size_t i, std::string_view& name, std::string_view& option, size_t& len) {
    size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) return false;
    std::string_view inner = pattern.substr(i + 1, close - i - 1);
    size_t colon = inner.find(':');
    name = inner.substr(0, colon);
    option = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
    // A name is 1 to 40 ASCII letters, digits or underscores, so "{see below}" with its space
    // stays ordinary text.
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    len = close - i + 1;
    return true;
}

const std::string* valueOf(const TextArgs& args, std::string_view name) {
    for (const auto& [k, v] : args)
        if (k == name) return &v;
    return nullptr;
}

std::string englishArticle(const std::string& word) {
    // Setting bit 0x20 folds an ASCII capital to lower case, so "Apple" gives "an Apple". The
    // choice goes by spelling, not sound, and an empty word takes "a ".
    char c = word.empty() ? 'x' : static_cast<char>(word[0] | 0x20);
    bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    return (vowel ? "an " : "a ") + word;
}

// "one|other" chosen by the count: 1 (and -1) take the first.
std::string pluralForm(std::string_view option, const std::string& count) {
    size_t bar = option.find('|');
    // Without a bar both forms are the same text, whatever the count.
    std::string_view one = option.substr(0, bar), other = bar == std::string_view::npos ? one : option.substr(bar + 1);
    char* end = nullptr;
    double n = std::strtod(count.c_str(), &end);
    // When strtod reads no number, end stays at the start of the string and the second form is
    // used. With "animal|animals", "1" gives "animal" and "3" gives "animals".
    bool single = end != count.c_str() && (n == 1 || n == -1);
    return std::string(single ? one : other);
}

}  // namespace

Outcome<> Texts::add(const std::string& language, const std::string& file, const nlohmann::json& table) {
    if (!table.is_object()) return fault(file + ": a text table must be an object of key -> text");
    // The table is built aside and stored only after every entry has passed, so a fault leaves the
    // language's earlier table in place.
    Table t{file, {}};
    for (auto& [key, text] : table.items()) {
        if (!text.is_string()) return fault(file + ": key '" + key + "': must be a text");
        if (text.get_ref<const std::string&>().empty()) return fault(file + ": key '" + key + "': the text is empty");
        t.texts.emplace(key, text.get<std::string>());
    }
    tables_[language] = std::move(t);
    return {};
}

std::vector<std::string> Texts::languages() const {
    std::vector<std::string> out;
    for (const auto& [lang, t] : tables_) out.push_back(lang);
    return out;
}

const std::map<std::string, std::string, std::less<>>* Texts::table(std::string_view language) const {
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second.texts;
}

const std::string& Texts::fileOf(std::string_view language) const {
    auto it = tables_.find(language);
    return it == tables_.end() ? kEmpty : it->second.file;
}

bool Texts::contains(std::string_view language, std::string_view key) const {
    const auto* t = table(language);
    return t && t->find(key) != t->end();
}

const std::string& Texts::get(std::string_view language, std::string_view key) const {
    for (std::string_view lang : {language, std::string_view(kSource)})
        if (const auto* t = table(lang))
            if (auto it = t->find(key); it != t->end()) return it->second;
    // The key itself stands in for a missing text. The returned reference points at one buffer per
    // thread, which the next missing key overwrites, so copy it before another lookup.
    static thread_local std::string missing;
    missing.assign(key);
    return missing;
}

std::vector<std::string> Texts::check() const {
    std::vector<std::string> problems;
    const auto* source = table(kSource);
    if (!source) {
        // Having no tables at all is not reported; having some without the source language is.
        if (!tables_.empty())
            problems.push_back("texts: no table for the source language '" + std::string(kSource) + "'");
        return problems;
    }
    for (const auto& [lang, t] : tables_) {
        if (lang == kSource) continue;
        for (const auto& [key, text] : *source) {
            auto it = t.texts.find(key);
            if (it == t.texts.end()) {
                problems.push_back(t.file + ": key '" + key + "' is missing (" + fileOf(kSource) + " has it)");
                continue;
            }
            // Names are compared as sets: a translation may reorder or repeat placeholders and use
            // other options, but may not lose or add a name.
            if (placeholdersOf(it->second) != placeholdersOf(text))
                problems.push_back(t.file + ": key '" + key + "': its placeholders differ from " + fileOf(kSource) +
                                   "'s");
            if (lang != "ko" && hasHangul(it->second))
                problems.push_back(t.file + ": key '" + key + "': Hangul in a table of another language");
        }
        // The loop above finds only keys the translation lacks; this one finds those it has beyond
        // the source.
        for (const auto& [key, text] : t.texts)
            if (!source->count(key)) problems.push_back(t.file + ": key '" + key + "' is not in " + fileOf(kSource));
    }
    return problems;
}

std::string formatText(std::string_view language, std::string_view pattern, const TextArgs& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size();) {
        std::string_view name, option;
        size_t len = 0;
        const std::string* value = nullptr;
        // A brace that opens no placeholder, or one whose name has no argument, is copied as it
        // stands, so a forgotten argument shows up in the text.
        if (pattern[i] != '{' || !placeholderAt(pattern, i, name, option, len) || !(value = valueOf(args, name))) {
            out += pattern[i++];
            continue;
        }
        i += len;
        if (option.empty()) {
            // The value goes straight to the output and is not scanned again, so braces inside it
            // stay literal.
            out += *value;
            if (language == "ko")
                if (auto fix = korean::particleAfter(*value, pattern.substr(i))) {
                    // The particle written in the pattern is replaced by the form that fits the
                    // value: "{who}는" with "곰" gives "곰은", and the pattern's own "는" is skipped by
                    // its length in bytes.
                    out += fix->form;
                    i += fix->length;
                }
        } else if (option == "a") {
            out += englishArticle(*value);
        } else {
            out += pluralForm(option, *value);
        }
    }
    return out;
}

std::set<std::string> placeholdersOf(std::string_view pattern) {
    std::set<std::string> names;
    for (size_t i = 0; i < pattern.size(); ++i) {
        std::string_view name, option;
        size_t len = 0;
        if (pattern[i] == '{' && placeholderAt(pattern, i, name, option, len)) {
            names.emplace(name);
            // One less than the length, because the loop's own step adds the last byte.
            i += len - 1;
        }
    }
    return names;
}

bool hasHangul(std::string_view text) {
    // Hangul syllables (U+AC00–D7A3), letters (U+1100–11FF, U+3130–318F): their UTF-8 lead bytes
    // are EA–ED for syllables and E1 84–87 / E3 84–86 for letters.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
        char32_t c = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (static_cast<unsigned char>(text[i + 2]) & 0x3F);
        // The scan moves byte by byte, and this test passes only the lead byte of a three-byte
        // sequence; continuation bytes, 0x80 to 0xBF, fail it.
        if ((b0 & 0xF0) != 0xE0) continue;
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return true;
    }
    return false;
}

}  // namespace zt
