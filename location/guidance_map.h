#pragma once
// The small map on the guidance screens: the park map picture (content/course.json "map",
// placed by its two reference points), the player's dot with its accuracy circle, the target,
// and the path walked this visit. The course turns it on ("guidanceMap": true); off, or when
// the picture does not load, the map's rectangle stays empty and the guidance is as it was.
//
// `planMap` decides what is drawn where (the headless host and the tests see the same); the
// behaviour puts that into child objects of its own object (the map's rectangle, a clip-only
// scroll view in the scene), which every host draws like any other picture.
//
// The map shows the part of the picture around the target and the player, never less than
// kMinSpanMetres across, never more than the whole picture. A player off the picture is an
// arrow at the picture's edge pointing where they are, with a hint; without a fix there is no
// dot, and while the service is looking for one a hint says so (a refused or failed location
// is the status line's to tell).
#include <string>
#include <vector>

#include "location/course.h"
#include "location/gps_calc.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace zt {

class Image;
class Renderer;
class Text;

// A mark on the map, in stage pixels from the map's centre (x right, y down).
struct MapMark {
    bool shown = false;
    float x = 0, y = 0;
    bool atEdge = false;  // off the picture: held at its edge, pointing at the true place
    float angle = 0;      // degrees clockwise from up, towards the true place (atEdge only)
};

struct MapPlan {
    // The part of the picture shown (picture pixels, left, top, right, bottom) and where it is
    // drawn (stage pixels from the map's centre); empty when no part of it is in view.
    float picL = 0, picT = 0, picR = 0, picB = 0;
    float drawL = 0, drawT = 0, drawR = 0, drawB = 0;
    MapMark player, target;
    float accuracy = 0;      // radius of the player's accuracy circle, stage pixels; 0: none
    std::vector<Vec2> path;  // points of the walked path in view, stage pixels from the centre
    enum class Hint { None, Waiting, OffMap } hint = Hint::None;
};

struct MapInputs {
    const ParkMap* map = nullptr;
    float width = 0, height = 0;  // the map's rectangle, stage pixels
    TargetGPS target;
    bool hasPlayer = false;
    bool lookingForFix = true;  // the service is starting (refused or failed: the status line says so)
    double lat = 0, lon = 0;
    float accuracy = 0;  // metres
    const std::vector<TargetGPS>* path = nullptr;
};

constexpr double kMinSpanMetres = 80;
constexpr float kMarkInset = 28;  // marks held this far inside the drawn picture's edge (half a mark)

// What the map shows; `out` keeps its room from one frame to the next.
void planMap(const MapInputs& in, MapPlan& out);

class GuidanceMap : public Behaviour {
public:
    static constexpr const char* kTypeName = "GuidanceMap";
    Ref<SceneObject> guide;  // the object with the guidance (StationGps or MissionModeGPS)

    static constexpr const char* kOffMap = "지도 밖에 있어요. 화살표 쪽으로 가 보세요.";
    static constexpr const char* kWaiting = "현재 위치를 찾는 중이에요…";

    bool keepsClear() const override { return true; }
    void start() override;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<GuidanceMap>& c);

    // Whether the map is drawn now, and what it shows (tests, the desk).
    bool shown() const { return on_; }
    const MapPlan& plan() const { return plan_; }

private:
    bool target(TargetGPS& out) const;
    void build();
    void apply();
    void hide();
    template <class T>
    T* part(SceneObject& o);
    SceneObject* child(const char* name, Vec2 size);

    bool on_ = false;
    ParkMap map_;
    MapPlan plan_;
    MapInputs in_;
    Renderer* picture_ = nullptr;
    std::vector<SceneObject*> dots_;
    SceneObject* ring_ = nullptr;
    SceneObject* goal_ = nullptr;
    SceneObject* you_ = nullptr;
    SceneObject* arrow_ = nullptr;
    SceneObject* hintBox_ = nullptr;
    Text* hint_ = nullptr;
};

}  // namespace zt
