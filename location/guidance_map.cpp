/*
 * Each frame the target, the player's fix and the walked path are gathered into one input struct,
 * laid out by a function that touches no scene object, and copied onto child objects created once
 * at the start. Positions go from degrees to picture pixels, then to stage pixels from the map's
 * centre with y down, and y is flipped only when a child is placed. A single flag gates the
 * per-frame work: it is set after the children exist and cleared for good if the picture fails to
 * load. The walked path belongs to the shared play state, but its points are added here.
 */
#include "location/guidance_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "location/guidance_state.h"
#include "location/mission_mode_gps.h"
#include "location/station_gps.h"
#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "platform/services/location.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

constexpr float kPathAccuracy = 25;  // metres: a fix vaguer than this leaves no trace on the path
constexpr float kBorder = 4;         // the dark frame around the map, stage pixels
constexpr float kYou = 40, kGoal = 52, kEdge = 52, kDot = 16, kHintH = 46;
constexpr float kMinRing = kYou / 2 + 4;  // a circle hidden under the dot is not drawn

}  // namespace

// Works in three steps: choose a view rectangle in picture pixels, derive one scale `s` from it,
// then place the marks and path with that scale. Everything in `out` is reset first, so an early
// return leaves a plan with nothing shown. `path.clear()` keeps the vector's capacity, so a path
// of similar length needs no new allocation.
void planMap(const MapInputs& in, MapPlan& out) {
    out.path.clear();
    out.player = {}, out.target = {};
    out.accuracy = 0;
    out.hint = MapPlan::Hint::None;
    out.picL = out.picT = out.picR = out.picB = 0;
    out.drawL = out.drawT = out.drawR = out.drawB = 0;
    if (!in.map) return;
    const ParkMap& m = *in.map;
    const double W = m.width, H = m.height, fw = in.width, fh = in.height;
    // Written as a negated "all positive" test so that a NaN size is turned away too; the
    // divisions further down rely on it.
    if (!(fw > 0 && fh > 0 && W > 0 && H > 0)) return;
    const PictureMapping& pm = m.mapping;
    auto onPicture = [&](PicturePoint q) { return q.x >= 0 && q.x <= W && q.y >= 0 && q.y <= H; };
    const PicturePoint t = pm.toPicture(in.target.targetLat, in.target.targetLon);
    const bool player = in.hasPlayer && isValidFix(in.lat, in.lon);
    const PicturePoint p = player ? pm.toPicture(in.lat, in.lon) : PicturePoint{};

    // The view: around what lies on the picture of the target and the player.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The empty box starts inside out, so the first point taken sets all four sides. `l`, `tp`,
    // `r` and `b` are only meaningful once `framed` is above zero.
    double l = inf, tp = inf, r = -inf, b = -inf;
    int framed = 0;
    auto take = [&](PicturePoint q) {
        if (!onPicture(q)) return;
        l = std::min(l, q.x), r = std::max(r, q.x), tp = std::min(tp, q.y), b = std::max(b, q.y);
        ++framed;
    };
    take(t);
    if (player) take(p);
    const double aspect = fw / fh;
    // `ww` is the view's width in picture pixels and its height follows as `ww / aspect`. A 1000 x
    // 500 picture in a square map gives max(1000, 500 * 1) = 1000, so the view is 1000 x 1000 and
    // the picture fills its width.
    const double whole = std::max(W, H * aspect);  // the view that holds the whole picture
    double ww = whole;
    if (!framed) {
        l = 0, r = W, tp = 0, b = H;
    } else {
        // The factor 1.5 leaves the framed points at most two thirds of the view, unless the whole
        // picture is the limit. The minimum span applies to the shorter side: with 80 m at 0.5 m
        // per pixel, `shortSide` is 160, and an aspect of 2 asks for a width of 320 and so a
        // height of 160. With a single framed point the box is empty and this minimum decides.
        const double shortSide = kMinSpanMetres / pm.metresPerPixel();
        ww = std::min(whole, std::max({(r - l) * 1.5, (b - tp) * 1.5 * aspect, shortSide * std::max(aspect, 1.0)}));
    }
    const double wh = ww / aspect;
    const double cx = (l + r) / 2, cy = (tp + b) / 2;
    // A view that fits inside the picture is pushed back within its borders; testing `ww <= W`
    // first also keeps the clamp's upper bound from going below zero. A view larger than the
    // picture gets a negative origin that centres it: height 1000 over a picture of 500 gives `y0`
    // = -250, and equal bands above and below.
    const double x0 = ww <= W ? std::clamp(cx - ww / 2, 0.0, W - ww) : (W - ww) / 2;
    const double y0 = wh <= H ? std::clamp(cy - wh / 2, 0.0, H - wh) : (H - wh) / 2;
    const double s = fw / ww;
    auto stage = [&](double x, double y) {
        return Vec2{static_cast<float>((x - x0) * s - fw / 2), static_cast<float>((y - y0) * s - fh / 2)};
    };
    out.picL = static_cast<float>(std::max(x0, 0.0)), out.picT = static_cast<float>(std::max(y0, 0.0));
    out.picR = static_cast<float>(std::min(x0 + ww, W)), out.picB = static_cast<float>(std::min(y0 + wh, H));
    // Only the part of the view that covers picture is drawn, so these corners can lie inside the
    // map's rectangle. The marks are held against this drawn area, not against the rectangle.
    const Vec2 d0 = stage(out.picL, out.picT), d1 = stage(out.picR, out.picB);
    out.drawL = d0.x, out.drawT = d0.y, out.drawR = d1.x, out.drawB = d1.y;

    // A mark on the picture where it is; one off the picture at its edge, towards where it is.
    const float il = out.drawL + kMarkInset, ir = std::max(il, out.drawR - kMarkInset);
    // The `max` keeps the inner rectangle from turning inside out when the drawn picture is
    // narrower than two insets; its half extents are then zero, not negative.
    const float it = out.drawT + kMarkInset, ib = std::max(it, out.drawB - kMarkInset);
    auto mark = [&](PicturePoint q, MapMark& mk) {
        mk.shown = true;
        const Vec2 v = stage(q.x, q.y);
        const float mx = (il + ir) / 2, my = (it + ib) / 2, hx = (ir - il) / 2, hy = (ib - it) / 2;
        const float dx = v.x - mx, dy = v.y - my;
        // The mark is pulled in along the line from the inner rectangle's centre, which keeps its
        // direction; clamping x and y separately would bend it. With half extents 100 and 80, an
        // offset of (200, 40) gives k = 0.5 and lands at (100, 20). A mark on the picture but
        // close to its edge is pulled in the same way without becoming `atEdge`.
        float k = 1;
        if (std::fabs(dx) > hx) k = std::min(k, hx / std::fabs(dx));
        if (std::fabs(dy) > hy) k = std::min(k, hy / std::fabs(dy));
        mk.x = mx + dx * k, mk.y = my + dy * k;
        mk.atEdge = !onPicture(q);
        // Stage y runs down, so `-dy` is up: a place straight above gives 0 degrees and one
        // straight to the right gives 90.
        if (mk.atEdge) mk.angle = static_cast<float>(std::atan2(dx, -dy) * 180 / 3.14159265358979323846);
    };
    mark(t, out.target);
    if (!player) {
        if (in.lookingForFix) out.hint = MapPlan::Hint::Waiting;
    } else {
        mark(p, out.player);
        // An off-picture player gets the hint and no accuracy circle. Otherwise metres become
        // picture pixels and then stage pixels: 20 m at 0.5 m per pixel is 40, and at `s` = 2 the
        // radius is 80. The cap at the longer side stops a very vague fix from producing a huge
        // circle.
        if (out.player.atEdge)
            out.hint = MapPlan::Hint::OffMap;
        else if (in.accuracy > 0)
            out.accuracy =
                static_cast<float>(std::min<double>(in.accuracy / pm.metresPerPixel() * s, std::max(fw, fh)));
    }
    if (in.path)
        for (const TargetGPS& g : *in.path) {
            const PicturePoint q = pm.toPicture(g.targetLat, g.targetLon);
            if (!onPicture(q)) continue;
            const Vec2 v = stage(q.x, q.y);
            if (v.x >= out.drawL && v.x <= out.drawR && v.y >= out.drawT && v.y <= out.drawB) out.path.push_back(v);
        }
}

// ---------------------------------------------------------------- the behaviour

template <class T>
T* GuidanceMap::part(SceneObject& o) {
    // The object takes ownership of the new component; the pointer returned is only borrowed, as
    // are the ones kept in the members.
    return static_cast<T*>(o.addComponent(std::make_unique<T>(), engine().classes().find(T::kTypeName)));
}

SceneObject* GuidanceMap::child(const char* name, Vec2 size) {
    SceneObject* o = engine().createObject(name, &object());
    o->local().size = size;
    return o;
}

void GuidanceMap::start() {
    // A broken course is told by the guidance itself; the map stays off.
    auto course = Course::of(engine().content());
    if (!course || !course->guidanceMap || !course->hasMap) return;
    // The map is copied into the member because `course` is local, while `in_.map` points at the
    // copy on later frames. The next three steps depend on their order: `update()` does nothing
    // until `on_` is set, and `apply()` uses the pointers that `build()` fills in.
    map_ = course->map;
    build();
    on_ = true;
    update();
}

void GuidanceMap::build() {
    const Vec2 size = object().local().size;
    auto image = [&](const char* name, Vec2 sz, const char* sprite, const char* colour) {
        SceneObject* o = child(name, sz);
        auto* img = part<Image>(*o);
        img->sprite = sprite;
        img->color = colour;
        return o;
    };
    image("Border", size, "", "#2e3a2c");
    image("Ground", {size.x - 2 * kBorder, size.y - 2 * kBorder}, "", "#e9e4d4");
    SceneObject* pic = child("Picture", size);
    picture_ = part<Renderer>(*pic);
    picture_->sprite = map_.picture;
    dots_.clear();
    // One dot is made for each point the path may hold, so later frames only move and switch dots.
    // They stay inactive until `apply()` has a point for them.
    dots_.reserve(WalkedPath::kMost);
    for (size_t i = 0; i < WalkedPath::kMost; ++i) {
        dots_.push_back(image("Walked", {kDot, kDot}, "Map/Walked", "#ffffff"));
        dots_.back()->setActive(false);
    }
    ring_ = image("Accuracy", {kYou, kYou}, "Map/Accuracy", "#ffffff");
    goal_ = image("Target", {kGoal, kGoal}, "Map/Target", "#ffffff");
    you_ = image("You", {kYou, kYou}, "Map/You", "#ffffff");
    arrow_ = image("OffMap", {kEdge, kEdge}, "Map/OffMap", "#ffffff");
    hintBox_ = image("Hint", {size.x - 24, kHintH}, "", "#ffffff");
    // Local y runs up here. For a map 300 high this is 150 - 4 - 6 - 23 = 117, which puts the
    // box's top edge at 140, ten pixels below the map's own top.
    hintBox_->local().position = {0, size.y / 2 - kBorder - 6 - kHintH / 2, 0};
    SceneObject* label = engine().createObject("Label", hintBox_);
    label->local().size = {size.x - 40, kHintH};
    hint_ = part<Text>(*label);
    hint_->fontSize = 24;
    hint_->color = "#1c1c1c";
}

// Looks for a `StationGps` first and a `MissionModeGPS` second. On false, `out` is left untouched,
// so the caller has to reset it.
bool GuidanceMap::target(TargetGPS& out) const {
    SceneObject* g = guide.get();
    if (!g) return false;
    if (auto* s = g->get<StationGps>()) return out = s->target(), true;
    if (auto* m = g->get<MissionModeGPS>()) return out = {m->targetLat, m->targetLon}, true;
    return false;
}

// Lasts for the rest of this object's run unless `start()` runs again, since nothing else sets
// `on_`.
void GuidanceMap::hide() {
    on_ = false;
    for (SceneObject* c : object().children()) c->setActive(false);
}

void GuidanceMap::update() {
    if (!on_) return;
    if (engine().pictureFailedToLoad(map_.picture)) {
        engine().log("GuidanceMap: the guidance goes on without its map");
        hide();
        return;
    }
    in_.map = &map_;
    // Inside the dark frame.
    in_.width = object().local().size.x - 2 * kBorder;
    in_.height = object().local().size.y - 2 * kBorder;
    if (!target(in_.target)) in_.target = {};
    // The position the guidance has (the play state's), and the service only for whether a
    // position is still to come.
    const LocationService* loc = engine().services().location;
    in_.lookingForFix = loc && loc->isEnabledByUser() && loc->status() != LocationStatus::Failed;
    // `in_` lives from frame to frame, so the fix and the path pointer are cleared before the
    // lookup. Without that, a play state that has gone would leave an old position and a pointer
    // into its vector.
    in_.hasPlayer = false;
    in_.path = nullptr;
    if (GuidanceState* gs = GuidanceState::find()) {
        in_.hasPlayer = gs->myFix && isValidFix(gs->myLat, gs->myLon);
        in_.lat = gs->myLat, in_.lon = gs->myLon, in_.accuracy = static_cast<float>(gs->myAccuracy);
        // A vague fix still moves the player's dot; it is only kept out of the path.
        if (in_.hasPlayer && gs->myAccuracy <= kPathAccuracy) gs->walked.add(in_.lat, in_.lon);
        in_.path = &gs->walked.points();
    }
    planMap(in_, plan_);
    apply();
}

void GuidanceMap::apply() {
    // Turns the plan's y-down coordinates into the scene's y-up ones; child positions set in this
    // method go through it.
    auto at = [](SceneObject* o, float x, float y) { o->local().position = {x, -y, 0}; };
    const bool any = plan_.drawR > plan_.drawL && plan_.drawB > plan_.drawT;
    SceneObject& pic = picture_->object();
    pic.setActive(any);
    if (any) {
        const float w = static_cast<float>(map_.width), h = static_cast<float>(map_.height);
        at(&pic, (plan_.drawL + plan_.drawR) / 2, (plan_.drawT + plan_.drawB) / 2);
        pic.local().size = {plan_.drawR - plan_.drawL, plan_.drawB - plan_.drawT};
        // The texture's origin is at the bottom while picture rows count from the top, hence `1
        // -`. With a height of 1000 and rows 300 to 800 shown, the offset is 0.2 and the scale
        // 0.5, covering 0.2 to 0.7 from the bottom.
        picture_->textureOffset = {plan_.picL / w, 1 - plan_.picB / h};
        picture_->textureScale = {(plan_.picR - plan_.picL) / w, (plan_.picB - plan_.picT) / h};
    }
    for (size_t i = 0; i < dots_.size(); ++i) {
        const bool show = i < plan_.path.size();
        if (show) at(dots_[i], plan_.path[i].x, plan_.path[i].y);
        if (dots_[i]->activeSelf() != show) dots_[i]->setActive(show);
    }
    const MapMark& you = plan_.player;
    const bool ring = you.shown && !you.atEdge && plan_.accuracy >= kMinRing;
    ring_->setActive(ring);
    if (ring) at(ring_, you.x, you.y), ring_->local().size = {2 * plan_.accuracy, 2 * plan_.accuracy};
    goal_->setActive(plan_.target.shown);
    at(goal_, plan_.target.x, plan_.target.y);
    you_->setActive(you.shown && !you.atEdge);
    arrow_->setActive(you.shown && you.atEdge);
    at(you_, you.x, you.y);
    at(arrow_, you.x, you.y);
    // The plan's angle is clockwise and a positive turn about z is counter-clockwise, so the sign
    // changes.
    arrow_->setLocalRotation(Quat::fromEuler({0, 0, -you.angle}));
    const char* hint = plan_.hint == MapPlan::Hint::OffMap    ? kOffMap
                       : plan_.hint == MapPlan::Hint::Waiting ? kWaiting
                                                              : "";
    hintBox_->setActive(*hint != 0);
    if (hint_->text != hint) hint_->text = hint;
}

Outcome<> GuidanceMap::checkContent() const {
    // This check has to come first, because the next one dereferences `guide`.
    if (auto w = check::wired(guide, "guide"); !w) return w;
    if (SceneObject* g = guide.get(); !g->get<StationGps>() && !g->get<MissionModeGPS>())
        return fault("guide: must be the object with the guidance (StationGps or MissionModeGPS)");
    if (!object().get<ScrollView>())
        return fault("needs a ScrollView (\"scrolling\": false) on its object, to clip the map to its rectangle");
    const Vec2 size = object().local().size;
    // At 120 the frame leaves 112, and the two mark insets leave 56 pixels for marks to move in.
    // The negated form refuses NaN as well.
    if (!(size.x >= 120 && size.y >= 120)) return fault("size: the map needs at least 120 x 120 stage pixels");
    return {};
}

void GuidanceMap::describe(ClassInfo<GuidanceMap>& c) { c.field("guide", &GuidanceMap::guide); }

}  // namespace zt
