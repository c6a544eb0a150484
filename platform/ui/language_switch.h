#pragma once
// A control's way to the player's language choice: a button calls `Choose` with a language
// ("en") or `Next` for the next language the game has; every text on screen changes at once.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/reflect.h"

namespace zt {

class LanguageSwitch : public Behaviour {
public:
    static constexpr const char* kTypeName = "LanguageSwitch";
    void Choose(std::string language);
    void Next();
    static void describe(ClassInfo<LanguageSwitch>& c);
};

}  // namespace zt
