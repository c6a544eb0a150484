#pragma once
// The standalone location display: `GPS` starts the location service with a bounded wait,
// reports its status and holds the latest fix; `UpdateGPSText` prints the fix; `GoalGPS` holds
// a goal point set in the scene; `DistanceUpdate` shows the distance to the goal, turns a
// compass needle towards it and raises an alarm inside a radius. They work together in one
// scene and use no play-state field.
#include "platform/engine/engine.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {

class GPS : public Behaviour {
public:
    static Ref<GPS> Instance;
    bool isGPS = false;  // keep the scene's coordinates instead of copying the fix
    double latitude = 0;
    double longitude = 0;
    Ref<Text> test;  // status line of the start-up sequence

    static constexpr int kWaitBudget = 20;  // one-second waits for the service to come up
    static constexpr float kAccuracy = 0.1f;
    static constexpr float kUpdateDistance = 0.1f;

    void start() override;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<GPS>& c);

private:
    Sequence StartLocationServie();
    void status(const char* text);
};

class UpdateGPSText : public Behaviour {
public:
    Ref<Text> coordinates;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<UpdateGPSText>& c);
};

class GoalGPS : public Behaviour {
public:
    // It walks the player to a spot and sounds the alarm there: the screen stays awake.
    bool keepsScreenAwake() const override { return true; }
    static Ref<GoalGPS> Instance;
    double targetLat = 0;
    double targetLon = 0;
    void awake() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<GoalGPS>& c);
};

class DistanceUpdate : public Behaviour {
public:
    Ref<Text> coordinate;
    Ref<SceneObject> _compass;
    Ref<SceneObject> Search_Btn;
    Ref<SceneObject> Search_text;
    Ref<AudioSource> siren;
    float animalDis = 0;
    float time = 0;  // alarm count-down
    float returnTime = 0;

    static constexpr float kNeedleFactor = 100.0f;  // clamped to 1: the needle turns at once
    static constexpr const char* kMetres = "미터";  // no space, unlike the station guidance

    void start() override;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<DistanceUpdate>& c);

private:
    float angleFromCoordinate(float lat1, float long1, float lat2, float long2) const;
    Ref<Animator> anim;
    bool missingLogged_ = false;
};

}  // namespace zt
