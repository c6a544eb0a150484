/*
 * Sets the stage resolution when ResolutionFixer wakes, and draws a frame-time label through
 * FPSCheck. There, update keeps a running average of the frame time, and onGUI turns it into
 * milliseconds and frames per second.
 */
#include "shell/display_setup.h"

#include <cstdio>

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"

namespace zt {

void ResolutionFixer::awake() { engine().setResolution(kWidth, kHeight); }

void FPSCheck::start() {
    if (fFont_Size == 0) fFont_Size = kDefaultFontDivisor;
}

// Exponential smoothing of the unscaled frame time.
void FPSCheck::update() { deltaTIme += (engine().unscaledDeltaTime() - deltaTIme) * kSmoothing; }

void FPSCheck::onGUI() {
    if (fFont_Size <= 0) return;  // a scenario or tool may have set it after the first frame
    const int w = engine().screenWidth(), h = engine().screenHeight();
    // Integer division: a height of 1920 with divisor 50 gives 3840 / 50 = 76. The result is only
    // kept for fontSize().
    fontSize_ = h * 2 / fFont_Size;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTIme) * 1000.0,
                  1.0 / static_cast<double>(deltaTIme));
    const int labelHeight = h * 2 / 100;  // whole pixels
    engine().guiLabel(0, 0, static_cast<float>(w), static_cast<float>(labelHeight), text);
}

Outcome<> FPSCheck::checkContent() const {
    // Zero passes because start() replaces it with the default divisor.
    if (auto c = check::notNegative(fFont_Size, "fFont_Size"); !c) return c;
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    for (auto [v, n] : {std::pair{Red, "Red"}, std::pair{Green, "Green"}, std::pair{Blue, "Blue"}})
        if (!(v >= 0 && v <= 1)) return fault(std::string(n) + ": must be between 0 and 1");
    return {};
}

void FPSCheck::describe(ClassInfo<FPSCheck>& c) {
    c.field("fFont_Size", &FPSCheck::fFont_Size);
    c.field("Red", &FPSCheck::Red).field("Green", &FPSCheck::Green).field("Blue", &FPSCheck::Blue);
}

}  // namespace zt
