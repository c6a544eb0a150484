#pragma once
// Which language the game speaks: the one the player chose (remembered in the preference
// store), else the first of the phone's languages the game has a table for, else Korean.
#include <string>
#include <string_view>

namespace zt {

class Engine;
class PrefStore;
class Texts;

inline constexpr const char* kLanguagePref = "Language";

// `phoneLanguages`: the phone's languages in its order of preference, comma separated
// ("en-GB,en,ko"); a region is ignored ("en-GB" is "en").
std::string startLanguage(const Texts& texts, const PrefStore& prefs, std::string_view phoneLanguages);

// The player's choice: the engine re-reads every text in it, and the choice is remembered. False
// for a language the game has no table for.
bool chooseLanguage(Engine& e, std::string_view language);

}  // namespace zt
