/*
 * Runs the sound, animation and collider parts of scene objects and publishes the fields that
 * content may set by name. AudioSource reports to the engine and the audio service; Animator
 * stamps the engine time on its parameters and queues its events there, and poseNow later reads
 * those stamps and flags. Collider tests work out their boxes afresh from the object's world
 * position and scale, so nothing needs updating when it moves.
 */
#include "platform/engine/parts.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/pose.h"
#include "platform/services/audio.h"

namespace zt {

// The sound is recorded and playing_ is set even when there is no audio service to play it.
void AudioSource::Play() {
    playing_ = true;
    engine().recordSound(object().name());
    if (auto* out = engine().services().audio) out->play(object().name(), clip, loop);
}

void AudioSource::Stop() {
    // A second Stop, or one before Play, never reaches the audio service.
    if (!playing_) return;
    playing_ = false;
    if (auto* out = engine().services().audio) out->stop(object().name(), clip);
}

void AudioSource::describe(ClassInfo<AudioSource>& c) {
    c.field("clip", &AudioSource::clip).field("loop", &AudioSource::loop).field("volume", &AudioSource::volume);
}

void Animator::Event::describe(ClassInfo<Event>& c) {
    c.field("param", &Event::param).field("after", &Event::after).field("call", &Event::call);
}

void Animator::Pose::describe(ClassInfo<Pose>& c) {
    c.field("param", &Pose::param).field("motion", &Pose::motion).field("seconds", &Pose::seconds);
}

void Animator::SetTrigger(const std::string& name) {
    ++triggers_[name];
    setAt_[name] = engine().time();
    state = name;
    fire(name);
}

// Setting true again restarts the time and queues the events again; setting false only clears the
// flag, leaving state and the time as they were.
void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
    if (value) {
        setAt_[name] = engine().time();
        state = name;
        fire(name);
    }
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second;
}

double Animator::setAt(const std::string& name) const {
    auto it = setAt_.find(name);
    return it == setAt_.end() ? -1.0 : it->second;
}

Outcome<> Animator::checkContent() const {
    for (size_t i = 0; i < poses.size(); ++i) {
        const std::string at = "poses[" + std::to_string(i) + "]";
        if (poses[i].param.empty()) return fault(at + ".param: must not be empty");
        if (!isPoseMotion(poses[i].motion))
            return fault(at + ".motion: '" + poses[i].motion + "' is not one of " + poseMotionNames());
        // poseNow divides by this value; the negated test also rejects NaN.
        if (!(poses[i].seconds > 0)) return fault(at + ".seconds: must be greater than 0");
    }
    return {};
}

// Animation events call an operation of a behaviour on the animated object.
void Animator::fire(const std::string& name) {
    for (auto& ev : events) {
        if (ev.param != name) continue;
        // "Title.StageReset" splits into class Title and operation StageReset; without a dot the
        // operation name is left empty.
        size_t dot = ev.call.find('.');
        std::string cls = ev.call.substr(0, dot), opName = dot == std::string::npos ? "" : ev.call.substr(dot + 1);
        // Every component of that class gets the call, delayed by the event's own time; an unknown
        // class or operation is passed over silently.
        for (auto& comp : object().components()) {
            const ClassInfoBase* info = comp->info();
            if (!info || info->name != cls) continue;
            if (const OpInfo* op = info->op(opName)) engine().callLater(*comp, *op, {}, ev.after);
        }
    }
}

void Animator::describe(ClassInfo<Animator>& c) {
    c.field("events", &Animator::events).field("poses", &Animator::poses).field("state", &Animator::state);
}

void Camera::describe(ClassInfo<Camera>& c) {
    c.field("orthographic", &Camera::orthographic).field("orthographicSize", &Camera::orthographicSize);
    c.field("fieldOfView", &Camera::fieldOfView).field("main", &Camera::main);
}

void Renderer::describe(ClassInfo<Renderer>& c) {
    c.field("sprite", &Renderer::sprite)
        .field("color", &Renderer::color)
        .field("sortingOrder", &Renderer::sortingOrder);
    c.field("textureOffset", &Renderer::textureOffset).field("textureScale", &Renderer::textureScale);
}

void Collider2D::bounds(Vec2& mn, Vec2& mx) const {
    Vec3 p = object().worldPosition();
    Vec3 s = object().worldScale();
    // fabs keeps mn below mx under a mirrored scale, while the offset flips with it: size 100,
    // offset 10 and scale -2 at x 0 span -120 to 80.
    float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
    mn = {cx - hw, cy - hh};
    mx = {cx + hw, cy + hh};
}

bool Collider2D::contains(Vec2 w) const {
    Vec2 mn, mx;
    bounds(mn, mx);
    return w.x >= mn.x && w.x <= mx.x && w.y >= mn.y && w.y <= mx.y;
}

bool Collider2D::overlaps(const Collider2D& o) const {
    Vec2 a0, a1, b0, b1;
    bounds(a0, a1);
    o.bounds(b0, b1);
    // Two intervals meet on an axis when each starts no later than the other ends; boxes that only
    // touch count as overlapping.
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
}

void Collider2D::describe(ClassInfo<Collider2D>& c) {
    c.field("size", &Collider2D::size).field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
}

void Body2D::describe(ClassInfo<Body2D>& c) {
    c.field("isKinematic", &Body2D::isKinematic).field("gravityScale", &Body2D::gravityScale);
    c.field("velocity", &Body2D::velocity);
}

bool Collider3D::contains(Vec3 w) const {
    Vec3 p = object().worldPosition();
    Vec3 s = object().worldScale();
    // Depth is not compared: a point within the width and height counts at any z.
    return std::fabs(w.x - p.x) <= std::fabs(size.x * s.x) / 2 && std::fabs(w.y - p.y) <= std::fabs(size.y * s.y) / 2;
}

void Collider3D::describe(ClassInfo<Collider3D>& c) { c.field("size", &Collider3D::size); }

}  // namespace zt
