#pragma once
// The course's finale, on the stage map: once the seventh station is cleared the map shows it,
// the first time by itself and afterwards from its own button. It celebrates the seven animals
// met and the time the course took, and says what to do next: Mission Mode, or the park's own
// message (the setting "finale.message").
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

class CourseFinale : public Behaviour {
public:
    Ref<SceneObject> panel;      // the finale itself, over the map
    Ref<Text> timeText;          // the time the course took
    Ref<Text> nextText;          // what to do next
    Ref<SceneObject> reopenBtn;  // the map's button that shows the finale again

    // The setting holding the park's own word for what to do next.
    static constexpr const char* kMessageSetting = "finale.message";
    // "42분", "1시간 5분": the course's time as the finale says it (a minute at the least).
    static std::string timeSaid(double seconds);

    void Show();
    void Close();
    void ModeSelect();

    void update() override;
    static void describe(ClassInfo<CourseFinale>& c);

private:
    bool courseCleared() const;
};

}  // namespace zt
