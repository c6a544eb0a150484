/*
 * Copies the page's bytes into owned strings by count, and vets a setting's value; a refused one
 * still reaches the settings, as an empty string.
 */
#include "hosts/web/page_text.h"

#include "platform/services/entered_text.h"

namespace zt::page {

std::string text(const char* bytes, int length) {
    if (!bytes || length < 1) return {};
    return std::string(bytes, static_cast<size_t>(length));
}

bool setting(Settings& settings, const std::string& key, const std::string& value) {
    const bool sound = !entered::hasControl(value);
    settings.set(key, sound ? value : std::string());
    return sound;
}

}  // namespace zt::page
