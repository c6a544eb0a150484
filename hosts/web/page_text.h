#pragma once
// Text from the page. The page writes each text's UTF-8 bytes into the core's heap and passes
// where they lie and how many there are (app.js, withTexts): a long text never fills the core's
// stack, and a NUL inside stays part of the text, so the checks where it enters (a scanned code,
// an address) judge the text the page held, not a head cut at the NUL.
#include <string>

#include "platform/services/settings.h"

namespace zt::page {

// `length` bytes at `bytes`; empty for a null pointer or a length below 1.
std::string text(const char* bytes, int length);
// A setting from the site's settings.json. A value with a control character is refused: it is
// set empty (an address then opens nothing) and false is returned.
bool setting(Settings& settings, const std::string& key, const std::string& value);

}  // namespace zt::page
