#include "platform/ar/ar_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ar/rig.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "platform/engine/pose.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kMaxTilt = 30 * kDeg;  // how far below or above the horizon the origin may first stand

// A rotation as a 3 x 3 matrix, rows first.
struct Mat3 {
    float m[3][3];
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // The inverse of a rotation.
    Vec3 transposedTimes(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
};

// Device frame (x right along the screen, y up along it, z out of the screen) to the earth frame
// (x east, y north, z up): R = Rz(alpha) Rx(beta) Ry(gamma).
Mat3 deviceToEarth(const DeviceAngles& a) {
    const float ca = std::cos(a.alpha * kDeg), sa = std::sin(a.alpha * kDeg);
    const float cb = std::cos(a.beta * kDeg), sb = std::sin(a.beta * kDeg);
    const float cg = std::cos(a.gamma * kDeg), sg = std::sin(a.gamma * kDeg);
    return {{{ca * cg - sa * sb * sg, -cb * sa, ca * sg + cg * sa * sb},
             {cg * sa + ca * sb * sg, ca * cb, sa * sg - ca * cg * sb},
             {-cb * sg, sb, cb * cg}}};
}

float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vec3 normalised(Vec3 v) {
    float n = length(v);
    return n > 0 ? v * (1.0f / n) : v;
}

bool within(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

ARView* ARView::live(const Engine& e) { return e.findFirst<ARView>(); }

DeviceAngles ARView::angles() const {
    const ArCamera* cam = engine().services().arCamera;
    DeviceAngles a = cam ? cam->orientation() : DeviceAngles{};
    if (a.known) return a;
    // No sensors: the phone is held upright, facing north.
    return {false, 0, 90, 0};
}

CameraFeed ARView::feed() const {
    const ArCamera* cam = engine().services().arCamera;
    return cam ? cam->feed() : CameraFeed::Absent;
}

void ARView::anchor(const DeviceAngles& a) {
    const Mat3 r = deviceToEarth(a);
    const float f = (kStageH / 2) / std::tan(fieldOfView * kDeg / 2);
    // The content faces the player: its right and back are level, whatever the phone's tilt.
    Vec3 ahead = r * Vec3{0, 0, -1};
    if (std::hypot(ahead.x, ahead.y) < 0.2f) ahead = r * Vec3{0, 1, 0};  // lying flat: the top points ahead
    ahead = normalised({ahead.x, ahead.y, 0});
    // The ray through the stage point `startAt` when the view opened; a phone pointing at the
    // ground or the sky puts the origin ahead at about eye level instead (no animal in the floor).
    Vec3 ray = normalised(r * Vec3{startAt.x, startAt.y, -f});
    const float level = std::hypot(ray.x, ray.y);
    const float elevation = std::atan2(ray.z, level);
    if (elevation < -kMaxTilt || elevation > kMaxTilt || level < 1e-3f) {
        const Vec3 flat = level < 1e-3f ? ahead : Vec3{ray.x / level, ray.y / level, 0};
        const float e = std::clamp(elevation, -kMaxTilt, kMaxTilt);
        ray = flat * std::cos(e) + Vec3{0, 0, std::sin(e)};
    }
    origin_ = ray * distance;
    right_ = {ahead.y, -ahead.x, 0};
    up_ = {0, 0, 1};
    back_ = ahead * -1.0f;
    anchored_ = true;
    anchoredKnown_ = a.known;
}

void ARView::update() {
    if (ArCamera* cam = engine().services().arCamera) cam->want(true);
    const DeviceAngles a = angles();
    // Placed once when the view opens; again only when the sensors first answer.
    if (!anchored_ || (!anchoredKnown_ && a.known)) anchor(a);
    if (SceneObject* n = notice.get()) {
        const CameraFeed f = feed();
        const bool trouble = f == CameraFeed::Refused || f == CameraFeed::Absent;
        if (Text* t = n->getInChildren<Text>(true); t && trouble)
            t->text = f == CameraFeed::Refused ? refusedText : absentText;
        if (n->activeSelf() != trouble) n->setActive(trouble);
    }
}

void ARView::onDisable() {
    if (ArCamera* cam = engine().services().arCamera) cam->want(false);
    anchored_ = false;
    if (SceneObject* n = notice.get()) n->setActive(false);
}

bool ARView::isContent(const SceneObject& o) const { return within(o, object()); }

float ARView::focal() const {
    ArPose pose;
    const ArCamera* cam = engine().services().arCamera;
    if (cam && cam->groundPose(pose)) return pose.fy;
    return (kStageH / 2) / std::tan(fieldOfView * kDeg / 2);
}

bool ARView::project(Vec3 cm, float& x, float& y, float& depth) const {
    ArPose pose;
    const ArCamera* cam = engine().services().arCamera;
    if (cam && cam->groundPose(pose)) {
        // The browser's own tracking: the content stands on the ground point it found.
        const Vec3 v = pose.rotation.inverse().rotate(cm * 0.01f - pose.position);
        if (v.z > -0.05f) return false;
        depth = -v.z;
        x = pose.cx + pose.fx * v.x / depth;
        y = pose.cy - pose.fy * v.y / depth;
        return true;
    }
    const Vec3 world = origin_ + right_ * (cm.x / 100) + up_ * (cm.y / 100) + back_ * (cm.z / 100);
    const Vec3 v = deviceToEarth(angles()).transposedTimes(world);
    if (v.z > -0.05f) return false;  // beside or behind the camera
    const float f = focal();
    depth = -v.z;
    x = kStageW / 2 + f * v.x / depth;
    y = kStageH / 2 - f * v.y / depth;
    return true;
}

bool ARView::place(const SceneObject& o, ArPlacement& out) const {
    if (!anchored_) return false;
    const Vec3 offset = o.worldPosition() - object().worldPosition();
    const Vec3 s = o.worldScale();
    Vec2 size = o.local().size;
    if (size.x == 0 && size.y == 0) size = {100, 100};
    size = {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
    PoseOffset pose;
    if (const Animator* an = o.get<Animator>()) pose = poseNow(*an, engine().time());
    // A drawn figure's own rectangle moves with the whole figure (a hop, a step); its parts are
    // placed by their centres, turned as the figure's clips turn them.
    bool centred = false;
    float alpha = 1;
    if (const Rig* rig = o.get<Rig>()) {
        pose.dx += rig->offset().x, pose.dy += rig->offset().y;
    } else if (const Rig* owner = o.parent() ? o.parent()->get<Rig>() : nullptr) {
        if (const RigPlacement* part = owner->placement(o)) {
            centred = true;
            pose.turn += part->rot;
            alpha = part->alpha;
        }
    }
    // The picture stands on its position: its centre is half its height above.
    const Vec3 centre = offset + Vec3{pose.dx, pose.dy + (centred ? 0 : size.y * pose.scale / 2), 0};
    float x, y, depth, ux, uy, ud;
    if (!project(centre, x, y, depth)) return false;
    const float f = focal();
    out.cx = x, out.cy = y;
    out.w = f * size.x * pose.scale / 100 / depth;
    out.h = f * size.y * pose.scale / 100 / depth;
    // The world's up on the screen keeps the picture upright when the phone rolls.
    out.rot = pose.turn;
    if (project(centre + Vec3{0, 10, 0}, ux, uy, ud)) out.rot += std::atan2(ux - x, y - uy) / kDeg;
    out.alpha = pose.alpha * alpha;
    return true;
}

Outcome<> ARView::checkContent() const {
    if (auto c = check::positive(distance, "distance"); !c) return c;
    if (!(fieldOfView > 10 && fieldOfView < 170)) return fault("fieldOfView: must be between 10 and 170 degrees");
    return check::all(check::notEmpty(refusedText, "refusedText"), check::notEmpty(absentText, "absentText"));
}

void ARView::describe(ClassInfo<ARView>& c) {
    c.field("backdrop", &ARView::backdrop).field("notice", &ARView::notice);
    c.field("distance", &ARView::distance).field("fieldOfView", &ARView::fieldOfView);
    c.field("startAt", &ARView::startAt);
    c.field("refusedText", &ARView::refusedText).field("absentText", &ARView::absentText);
}

}  // namespace zt
