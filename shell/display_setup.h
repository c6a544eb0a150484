#pragma once
// Display setup: the fixed portrait resolution and the on-screen frame-time overlay.
#include "platform/engine/engine.h"

namespace zt {

class ResolutionFixer : public Behaviour {
public:
    static constexpr int kWidth = Engine::kStageWidth;
    static constexpr int kHeight = Engine::kStageHeight;
    void awake() override;
    static void describe(ClassInfo<ResolutionFixer>&) {}
};

class FPSCheck : public Behaviour {
public:
    int fFont_Size = 0;  // font-size divisor; 0 becomes 50 at the first frame
    float Red = 1, Green = 1, Blue = 1;

    static constexpr int kDefaultFontDivisor = 50;
    static constexpr float kSmoothing = 0.1f;

    void start() override;
    void update() override;
    void onGUI() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<FPSCheck>& c);

    // What the last draw used (the engine's label carries only the rectangle and the text).
    int fontSize() const { return fontSize_; }
    float smoothedFrameTime() const { return deltaTIme; }

private:
    float deltaTIme = 0;
    int fontSize_ = 0;
};

}  // namespace zt
