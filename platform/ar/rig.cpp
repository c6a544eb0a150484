/*
 * Turns a figure's data into the position, size and visibility of its part objects, once a frame.
 * Names of parts, clips and channels are looked up once in awake(), so pose() works on indexes
 * alone. Each pose starts again from rest, lays the idle clip over it, blends the plays on top in
 * list order, adds the turn to left or right, and then multiplies transforms down from the root.
 * The steps lean on what checkContent() demands, above all that a parent is listed before its
 * children and that no track is without keys.
 */
#include "platform/ar/rig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"

namespace zt {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr const char* kRoot = "Root";
// The order is shared with Channels::get(), and kShow is the place of "show" in it. A new channel
// has to be added in both lists, in the loop bound of channelIndex() and in the text of the fault.
constexpr const char* kChannels[] = {"x", "y", "turn", "sx", "sy", "alpha", "show"};
constexpr int kShow = 6;
constexpr float kFadeIn = 0.15f, kFadeOut = 0.2f;     // a clip played once
constexpr float kHoldIn = 0.25f, kLetGo = 0.35f;      // a clip held by a boolean
constexpr float kTurnSeconds = 0.5f, kStep = 25, kMaxStep = 50;  // facing left or right

int channelIndex(const std::string& c) {
    for (int i = 0; i < 7; ++i)
        if (c == kChannels[i]) return i;
    return -1;
}

// Eases 0..1 with no speed at either end, so a quarter of the time gives 0.156 of the way and half
// gives 0.5.
float smooth(float t) { return t * t * (3 - 2 * t); }

// A track's value at `t` seconds: held before its first key and after its last, eased between.
float valueAt(const std::vector<Vec2>& keys, float t, bool stepped) {
    // Needs at least one key. Two keys may share a time to make a jump: with (0, 0), (1, 2), (1,
    // 5), (2, 5) the value is 2 at exactly 1 second and 5 just after it.
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1], b = keys[i];
        if (t > b.x) continue;
        // A stepped track keeps the earlier key's value until the next key's time is reached, so
        // "show" never takes a value between its keys.
        if (stepped) return t < b.x ? a.y : b.y;
        const float span = b.x - a.x;
        return span <= 0 ? b.y : a.y + (b.y - a.y) * smooth((t - a.x) / span);
    }
    return keys.back().y;
}

// A 2D affine map, y up: p -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator*(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 linear(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Affine operator*(const Affine& o) const {
        // The product applies `o` first and then this map, which is why a parent stands on the
        // left of its child.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
                b * o.tx + d * o.ty + ty};
    }
};

// Turned clockwise on screen by `turn` degrees and stretched about `pivot`, then moved by `move`.
Affine about(Vec2 pivot, Vec2 move, float turn, float sx, float sy) {
    const float cs = std::cos(turn * kDeg), sn = std::sin(turn * kDeg);
    Affine m;
    // With y up, a turn of 90 sends the point (1, 0) to (0, -1), which is clockwise. The stretch
    // comes before the turn, along the part's own axes.
    m.a = cs * sx, m.b = -sn * sx, m.c = sn * sy, m.d = cs * sy;
    const Vec2 p = m.linear(pivot);
    // The translation is whatever brings the pivot to pivot + move after turning and stretching,
    // so with no move the pivot stays fixed.
    m.tx = pivot.x + move.x - p.x, m.ty = pivot.y + move.y - p.y;
    return m;
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void RigPart::describe(ClassInfo<RigPart>& c) {
    c.field("name", &RigPart::name).field("parent", &RigPart::parent).field("pivot", &RigPart::pivot);
    c.field("centre", &RigPart::centre).field("size", &RigPart::size).field("shown", &RigPart::shown);
}

void RigTrack::describe(ClassInfo<RigTrack>& c) {
    c.field("part", &RigTrack::part).field("channel", &RigTrack::channel).field("keys", &RigTrack::keys);
}

void RigClip::describe(ClassInfo<RigClip>& c) {
    c.field("name", &RigClip::name).field("seconds", &RigClip::seconds).field("loopFrom", &RigClip::loopFrom);
    c.field("tracks", &RigClip::tracks);
}

void RigPlay::describe(ClassInfo<RigPlay>& c) {
    c.field("param", &RigPlay::param).field("clip", &RigPlay::clip).field("held", &RigPlay::held);
}

void Rig::describe(ClassInfo<Rig>& c) {
    c.field("parts", &Rig::parts).field("clips", &Rig::clips).field("plays", &Rig::plays);
    c.field("idle", &Rig::idle).field("head", &Rig::head).field("animator", &Rig::animator);
    c.op("FaceLeft", &Rig::FaceLeft);
    c.op("FaceRight", &Rig::FaceRight);
}

float* Rig::Channels::get(int channel) {
    float* all[] = {&x, &y, &turn, &sx, &sy, &alpha, &show};
    return all[channel];
}

int Rig::partIndex(const std::string& name) const {
    if (name == kRoot) return -2;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

Outcome<> Rig::checkContent() const {
    for (size_t i = 0; i < parts.size(); ++i) {
        const RigPart& p = parts[i];
        const std::string at = "parts[" + std::to_string(i) + "]";
        if (p.name.empty() || p.name == kRoot) return fault(at + ".name: must be a name other than 'Root'");
        // partIndex() gives the first part of a name, so a later part with the same name gets an
        // index other than its own.
        if (partIndex(p.name) != static_cast<int>(i)) return fault(at + ".name: '" + p.name + "' is named twice");
        if (!p.parent.empty()) {
            // "Root" gives -2 and is refused here too: a part hung on the whole figure leaves its
            // parent empty. The order matters because pose() reads the parent's transform while
            // going through the list once.
            const int q = partIndex(p.parent);
            if (q < 0 || q >= static_cast<int>(i))
                return fault(at + ".parent: '" + p.parent + "' is not a part listed before '" + p.name + "'");
        }
        if (!(p.size.x > 0 && p.size.y > 0)) return fault(at + ".size: must be greater than 0");
        const SceneObject* o = object().findChild(p.name);
        if (!o || !o->get<Renderer>())
            return fault(at + ".name: no child object '" + p.name + "' with a Renderer for the part's picture");
    }
    auto clipNamed = [&](const std::string& n) {
        return std::any_of(clips.begin(), clips.end(), [&](const RigClip& c) { return c.name == n; });
    };
    for (size_t i = 0; i < clips.size(); ++i) {
        const RigClip& c = clips[i];
        const std::string at = "clips[" + std::to_string(i) + "] ('" + c.name + "')";
        if (!(c.seconds > 0)) return fault(at + ".seconds: must be greater than 0");
        // Keeps the looped stretch longer than zero, since pose() divides by its length with fmod.
        if (c.loopFrom < 0 || c.loopFrom >= c.seconds) return fault(at + ".loopFrom: must lie within the clip");
        for (size_t k = 0; k < c.tracks.size(); ++k) {
            const RigTrack& t = c.tracks[k];
            const std::string tat = at + ".tracks[" + std::to_string(k) + "]";
            // Compares with -1 alone, so that the root's -2 passes: a track may move the whole
            // figure, while `head` below has to be a real part.
            if (partIndex(t.part) == -1) return fault(tat + ".part: no part '" + t.part + "'");
            if (channelIndex(t.channel) < 0)
                return fault(tat + ".channel: '" + t.channel + "' is not one of x, y, turn, sx, sy, alpha, show");
            if (t.keys.empty()) return fault(tat + ".keys: must not be empty");
            for (size_t j = 1; j < t.keys.size(); ++j)
                if (t.keys[j].x < t.keys[j - 1].x) return fault(tat + ".keys: must be in time order");
        }
    }
    if (!idle.empty() && !clipNamed(idle)) return fault("idle: no clip '" + idle + "'");
    if (!head.empty() && partIndex(head) < 0) return fault("head: no part '" + head + "'");
    for (size_t i = 0; i < plays.size(); ++i) {
        const std::string at = "plays[" + std::to_string(i) + "]";
        if (plays[i].param.empty()) return fault(at + ".param: must not be empty");
        if (!clipNamed(plays[i].clip)) return fault(at + ".clip: no clip '" + plays[i].clip + "'");
    }
    return {};
}

// Everything resolved here mirrors the order of parts, clips, tracks and plays, so changing those
// lists afterwards calls for another awake(). The pose at the end places the parts before the
// first update().
void Rig::awake() {
    if (!animator) animator.reset(object().get<Animator>());
    const size_t n = parts.size();
    objects_.assign(n, {});
    renderers_.assign(n, nullptr);
    placed_.assign(n, {});
    // The extra slot, at index n, holds the root's channels.
    channels_.assign(n + 1, {});
    parentOf_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (SceneObject* o = object().findChild(parts[i].name)) {
            objects_[i].reset(o);
            renderers_[i] = o->get<Renderer>();
        }
        parentOf_[i] = parts[i].parent.empty() ? -1 : partIndex(parts[i].parent);
    }
    resolved_.assign(clips.size(), {});
    idleClip_ = -1;
    for (size_t c = 0; c < clips.size(); ++c) {
        if (clips[c].name == idle) idleClip_ = static_cast<int>(c);
        for (const RigTrack& t : clips[c].tracks) {
            const int p = partIndex(t.part);
            // The root's -2 becomes index n to fit channels_. A name that was not found stays -1
            // and apply() passes over it.
            resolved_[c].push_back({p == -2 ? static_cast<int>(n) : p, channelIndex(t.channel)});
        }
    }
    held_.assign(plays.size(), {});
    playClip_.assign(plays.size(), -1);
    for (size_t i = 0; i < plays.size(); ++i)
        for (size_t c = 0; c < clips.size(); ++c)
            if (clips[c].name == plays[i].clip) playClip_[i] = static_cast<int>(c);
    built_ = true;
    pose(engine().time());
}

void Rig::update() { pose(engine().time()); }

// Blends one clip over what `into` already holds, so a later clip has the stronger say. A channel
// at 10 with a target of 30 and a weight of 0.25 becomes 15; "show" cannot be mixed and switches
// once the weight reaches a half.
void Rig::apply(const RigClip& clip, float t, float weight, std::vector<Channels>& into) const {
    // The index comes from the clip's address, so `clip` must be an element of `clips`, not a
    // copy.
    const size_t c = static_cast<size_t>(&clip - clips.data());
    for (size_t k = 0; k < clip.tracks.size(); ++k) {
        const auto [p, ch] = resolved_[c][k];
        if (p < 0 || ch < 0) continue;
        float* v = into[static_cast<size_t>(p)].get(ch);
        const float target = valueAt(clip.tracks[k].keys, t, ch == kShow);
        if (ch == kShow)
            *v = weight >= 0.5f ? target : *v;
        else
            *v += (target - *v) * weight;
    }
}

void Rig::pose(double now) {
    if (!built_) return;
    const size_t n = parts.size();
    for (size_t i = 0; i < n; ++i) channels_[i] = Channels{}, channels_[i].show = parts[i].shown ? 1.0f : 0.0f;
    channels_[n] = Channels{};
    if (idleClip_ >= 0) {
        const RigClip& c = clips[static_cast<size_t>(idleClip_)];
        // The remainder is taken in double before narrowing, so a long running time does not make
        // the idle motion coarse. Plays blend over this clip, and channels they leave alone keep
        // idling.
        apply(c, static_cast<float>(std::fmod(now, static_cast<double>(c.seconds))), 1, channels_);
    }
    const Animator* an = animator.get();
    // Without an Animator the plays are skipped, and the idle clip and the facing still work.
    for (size_t i = 0; an && i < plays.size(); ++i) {
        const RigPlay& play = plays[i];
        if (playClip_[i] < 0) continue;
        const RigClip* clip = &clips[static_cast<size_t>(playClip_[i])];
        if (play.held) {
            Held& h = held_[i];
            const bool on = an->GetBool(play.param);
            // Only the change from false to true restarts the clip's clock.
            if (on && !h.on) h.since = now;
            if (!on && h.on) h.offAt = now;
            h.on = on;
            if (on) {
                const float since = static_cast<float>(now - h.since);
                const float loop = clip->seconds - clip->loopFrom;
                // The first pass runs from 0, later ones from loopFrom. With seconds 3 and
                // loopFrom 1, 4.5 seconds after the start gives 1 + fmod(3.5, 2) = 2.5.
                h.lastT = since < clip->seconds ? since : clip->loopFrom + std::fmod(since - clip->loopFrom, loop);
                apply(*clip, h.lastT, std::min(1.0f, since / kHoldIn), channels_);
            } else if (h.offAt >= 0 && now - h.offAt < kLetGo) {
                // The clip stands still at the time it had reached while its weight falls: 0.07
                // seconds after release it is 0.8.
                apply(*clip, h.lastT, 1 - static_cast<float>(now - h.offAt) / kLetGo, channels_);
            }
            continue;
        }
        const double at = an->setAt(play.param);
        if (at < 0 || now < at || now - at >= clip->seconds) continue;
        const float since = static_cast<float>(now - at);
        // The smaller of the two fades counts. In a clip of 1 second the weight is 0.67 at 0.1 and
        // 0.5 at 0.9; a clip shorter than both fades together never reaches full weight.
        const float w = std::clamp(std::min(since / kFadeIn, (clip->seconds - since) / kFadeOut), 0.0f, 1.0f);
        apply(*clip, since, w, channels_);
    }

    // Facing left or right: the figure narrows to nothing and widens the other way, a step along.
    if (faceAt_ >= 0) {
        const float t = std::min(1.0f, static_cast<float>(now - faceAt_) / kTurnSeconds);
        facing_ = faceFrom_ + (faceTo_ - faceFrom_) * smooth(t);
        step_ = stepFrom_ + (stepTo_ - stepFrom_) * smooth(t);
    }
    const Channels& r = channels_[n];
    offset_ = {r.x + step_, r.y};
    // Facing is part of the root's horizontal stretch, so the figure flips about x = 0 at its own
    // place, and the step is not flipped with it.
    const Affine root = about({0, 0}, offset_, r.turn, r.sx * facing_, r.sy);
    static std::vector<Affine> at;  // the main loop's alone, kept for its room
    at.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const RigPart& p = parts[i];
        const Channels& ch = channels_[i];
        const Affine& up = parentOf_[i] >= 0 ? at[static_cast<size_t>(parentOf_[i])] : root;
        // Pivots and centres are given in the figure's rest coordinates, not relative to the
        // parent. A parent moved up by 5 carries a child's pivot from (10, 20) to (10, 25).
        at[i] = up * about(p.pivot, {ch.x, ch.y}, ch.turn, ch.sx, ch.sy);
        // Where the unit axes land gives the size by their lengths and the turn by the upward one,
        // which a left-right flip leaves alone. Any slant from stretching a turned part is
        // dropped, as a placement is a plain rectangle.
        const Vec2 ex = at[i].linear({1, 0}), ey = at[i].linear({0, 1});
        RigPlacement& out = placed_[i];
        out.centre = at[i] * p.centre;
        out.size = {p.size.x * length(ex), p.size.y * length(ey)};
        out.rot = std::atan2(ey.x, ey.y) / kDeg;
        // A negative determinant means the axes have changed hands. The size is built from lengths
        // and cannot show this, so the flip goes into the texture scale below.
        out.mirrored = ex.x * ey.y - ex.y * ey.x < 0;
        // Alpha and "show" are the part's own: neither passes from a parent to its children.
        out.alpha = std::clamp(ch.alpha, 0.0f, 1.0f);
        SceneObject* o = objects_[i].get();
        if (!o) continue;
        // The turn and alpha are not written to the object here; they are had through placement().
        o->setLocalPosition({out.centre.x, out.centre.y, 0});
        o->local().size = out.size;
        if (Renderer* rr = renderers_[i]) rr->textureScale.x = out.mirrored ? -1.0f : 1.0f;
        const bool show = ch.show >= 0.5f && out.alpha > 0.01f;
        if (o->activeSelf() != show) o->setActive(show);
    }
}

// The pointer leads into placed_, whose values the next pose overwrites.
const RigPlacement* Rig::placement(const SceneObject& part) const {
    if (part.parent() != &object()) return nullptr;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == &part) return &placed_[i];
    return nullptr;
}

// Null when `head` names no part, and before awake() has filled objects_.
SceneObject* Rig::headObject() const {
    const int i = partIndex(head);
    return i >= 0 && static_cast<size_t>(i) < objects_.size() ? objects_[static_cast<size_t>(i)].get() : nullptr;
}

void Rig::face(float towards) {
    const double now = engine().time();
    // Brings facing_ and step_ up to this moment, so a press in the middle of a turn starts from
    // the half-turned figure without a jump.
    pose(now);  // from wherever it is now
    faceFrom_ = facing_, faceTo_ = towards;
    stepFrom_ = step_;
    // Each press takes a step that way, as far as it goes.
    stepTo_ = std::clamp(stepTo_ + kStep * towards, -kMaxStep, kMaxStep);
    faceAt_ = now;
}

void Rig::FaceLeft() { face(-1); }
void Rig::FaceRight() { face(1); }

}  // namespace zt
