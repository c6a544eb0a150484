/*
 * Picks the language at start and records a later choice. Both functions share one preference key,
 * so what chooseLanguage stores is what startLanguage tries first.
 */
#include "platform/text/language.h"

#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/services/prefs.h"

namespace zt {

std::string startLanguage(const Texts& texts, const PrefStore& prefs, std::string_view phoneLanguages) {
    if (std::string saved = prefs.getString(kLanguagePref); texts.has(saved)) return saved;
    while (!phoneLanguages.empty()) {
        size_t comma = phoneLanguages.find(',');
        std::string_view tag = phoneLanguages.substr(0, comma);
        phoneLanguages = comma == std::string_view::npos ? std::string_view{} : phoneLanguages.substr(comma + 1);
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        // "en-GB,ko" is tried as "en", then as "ko"; the case is folded below, so "EN_us" also
        // becomes "en".
        std::string lang(tag.substr(0, tag.find_first_of("-_")));
        for (char& c : lang) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (texts.has(lang)) return lang;
    }
    return Texts::kSource;
}

bool chooseLanguage(Engine& e, std::string_view language) {
    // A refused language returns before the write, so the remembered choice stays as it was.
    if (!e.setLanguage(language)) return false;
    e.prefs().setString(kLanguagePref, language);
    return true;
}

}  // namespace zt
