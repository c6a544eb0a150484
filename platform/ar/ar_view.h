#pragma once
// The AR view: while its object is shown, the rear camera image fills the stage behind
// everything and the object's content (its children with a picture) stands in the camera view,
// anchored to the world by the phone's orientation. Turn the phone and the content stays where
// it stood. The world origin (this object) is placed `distance` metres ahead of the player, in
// the direction the phone pointed when the view opened, where the stage point `startAt` looked.
// Content positions and sizes are centimetres relative to the origin: x to the right, y up,
// z towards the player, as seen when the view opened.
//
// Where the browser tracks the world itself (immersive AR with a surface hit test, see
// ArCamera::groundPose) the origin is the point it found on the ground, and the content stands
// there instead.
//
// Without a camera (refused, or none) the `backdrop` is drawn instead of the camera image and the
// `notice` tells the player why; the content still stands in the same place. Without orientation
// sensors the phone counts as held upright, facing the content.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/reflect.h"
#include "platform/services/ar_camera.h"

namespace zt {

// Where a picture of the AR content lands on the stage (pixels, origin top left, y down).
struct ArPlacement {
    float cx = 0, cy = 0, w = 0, h = 0;
    float rot = 0;  // degrees, clockwise on screen
    float alpha = 1;
};

class ARView : public Behaviour {
public:
    static constexpr const char* kTypeName = "ARView";
    Ref<SceneObject> backdrop;  // the drawn background, drawn while there is no camera image
    Ref<SceneObject> notice;    // shown with the camera's trouble in its text; hidden otherwise
    float distance = 2.5f;      // metres from the player to the world origin
    float fieldOfView = 60;     // vertical degrees of the camera image across the stage
    Vec2 startAt{0, 120};       // stage point (from its centre, y up) where the origin first shows
    std::string refusedText =
        "카메라 사용이 허용되지 않아 그림 배경으로 보여 드려요. 브라우저 설정에서 이 사이트의 카메라를 허용해 주세요.";
    std::string absentText = "이 기기에서는 카메라를 쓸 수 없어 그림 배경으로 보여 드려요.";

    void update() override;
    void onDisable() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<ARView>& c);

    // The AR view whose content is on the stage now, if any.
    static ARView* live(const Engine& e);
    CameraFeed feed() const;
    // True when `o` belongs to this view's content; `out` is where its picture lands (false
    // when it is behind the player).
    bool isContent(const SceneObject& o) const;
    bool place(const SceneObject& o, ArPlacement& out) const;
    // The stage point (pixels, top left) a world point of the content (centimetres) projects to.
    bool project(Vec3 contentCm, float& x, float& y, float& depth) const;

    static constexpr float kStageW = 720, kStageH = 1280;

private:
    void anchor(const DeviceAngles& a);
    float focal() const;  // stage pixels per unit of tangent, vertically
    DeviceAngles angles() const;
    bool anchored_ = false;
    bool anchoredKnown_ = false;                // anchored with real sensor angles
    Vec3 origin_, right_, up_{0, 0, 1}, back_;  // earth frame: x east, y north, z up (metres)
};

}  // namespace zt
