/*
 * Passes a control's language choice to `chooseLanguage`, either by name, logging an error when it
 * is refused, or by stepping through the loaded tables.
 */
#include "platform/ui/language_switch.h"

#include <algorithm>

#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/text/language.h"

namespace zt {

void LanguageSwitch::Choose(std::string language) {
    if (!chooseLanguage(engine(), language)) engine().logError("LanguageSwitch: no text table for '" + language + "'");
}

void LanguageSwitch::Next() {
    const auto langs = engine().content().texts().languages();
    if (langs.empty()) return;
    auto at = std::find(langs.begin(), langs.end(), engine().language());
    // The last language wraps round to the first, and so does a current language not in the list.
    chooseLanguage(engine(), at == langs.end() || at + 1 == langs.end() ? langs.front() : *(at + 1));
}

void LanguageSwitch::describe(ClassInfo<LanguageSwitch>& c) {
    c.op("Choose", &LanguageSwitch::Choose);
    c.op("Next", &LanguageSwitch::Next);
}

}  // namespace zt
