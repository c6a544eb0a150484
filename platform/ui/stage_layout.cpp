/*
 * Flattens the scene hierarchy into a list of draw and clip items and answers touch queries by
 * reading that list backwards. layoutUi walks each living root depth first, so a parent comes
 * before its children and a later item lies on top. fingerReaches probes through touchTargetAt, so
 * both depend on that order. The items hold raw object pointers and rectangles measured during the
 * walk, so the list must be rebuilt after the scene changes.
 */
#include "platform/ui/stage_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

constexpr float kStageH = 1280;

int siblingOrder(const SceneObject* o) {
    if (auto* img = o->get<Image>()) return img->order;
    if (auto* r = o->get<Renderer>()) return r->sortingOrder;
    return 0;
}

// Children in hierarchy order, with an image's order deciding among siblings. Most siblings
// carry no order: then the hierarchy's own list serves and nothing is copied.
const std::vector<SceneObject*>& ordered(const std::vector<SceneObject*>& children, std::vector<SceneObject*>& sorted) {
    // The result refers either to `children` or to the caller's `sorted`, so both must outlive its
    // use.
    bool anyOrder = false;
    for (const SceneObject* c : children) anyOrder = anyOrder || siblingOrder(c) != 0;
    if (!anyOrder) return children;
    sorted.assign(children.begin(), children.end());
    // Stability keeps equal orders in hierarchy order: 0, 1, 0, -1 becomes -1, 0, 0, 1 with the
    // two zeros unswapped.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SceneObject* a, const SceneObject* b) { return siblingOrder(a) < siblingOrder(b); });
    return sorted;
}

// Rotation is ignored and the result has none. Spans 0 to 100 and 60 to 200 give centre 80 and
// width 40; spans that do not meet give width 0.
StageRect intersect(const StageRect& a, const StageRect& b) {
    float l = std::max(a.cx - a.w / 2, b.cx - b.w / 2), r = std::min(a.cx + a.w / 2, b.cx + b.w / 2);
    float t = std::max(a.cy - a.h / 2, b.cy - b.h / 2), d = std::min(a.cy + a.h / 2, b.cy + b.h / 2);
    StageRect s;
    s.w = std::max(0.0f, r - l), s.h = std::max(0.0f, d - t);
    s.cx = (l + r) / 2, s.cy = (t + d) / 2;
    return s;
}

void walkUi(SceneObject* o, bool uiTree, bool dim, bool clipped, const StageRect& clip, std::vector<UiItem>& out) {
    if (!o->activeSelf()) return;
    if (auto* b = o->get<Button>(); b && (!b->interactable || !b->enabled())) dim = true;
    StageRect r = uiRect(*o);
    if (isUiObject(*o) || (uiTree && o->get<Renderer>())) out.push_back({o, r, dim, clipped, clip, UiItem::Draw});
    auto* scroll = o->get<ScrollView>();
    StageRect inner = clip;
    if (scroll) {
        // A nested scroll view can only narrow the clip it inherits. Its own Draw item above still
        // carries the outer clip.
        inner = clipped ? intersect(clip, r) : r;
        out.push_back({o, inner, dim, true, inner, UiItem::ClipPush});
    }
    // Each level of the recursion needs its own buffer, because the loop may be iterating over it
    // while deeper calls sort theirs.
    std::vector<SceneObject*> sorted;
    for (SceneObject* ch : ordered(o->children(), sorted)) walkUi(ch, uiTree, dim, clipped || scroll, inner, out);
    if (scroll) out.push_back({o, inner, dim, true, inner, UiItem::ClipPop});
}

}  // namespace

bool isUiObject(const SceneObject& o) {
    return o.get<Image>() || o.get<Text>() || o.get<Button>() || o.get<InputField>() || o.get<Slider>() ||
           o.get<ScrollView>();
}

// Inactive children count too, so hiding a control does not change how its root is classed.
bool isUiRoot(const SceneObject& o) {
    if (isUiObject(o)) return true;
    for (const SceneObject* ch : o.children())
        if (isUiRoot(*ch)) return true;
    return false;
}

bool StageRect::contains(float x, float y) const {
    float dx = x - cx, dy = y - cy;
    if (rot != 0) {
        // The point is turned back by the rectangle's rotation and then tested unrotated. At rot
        // 90 with w 100 and h 20, a point 40 below the centre becomes (40, 0), which is inside.
        float a = -rot * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
        float rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx, dy = ry;
    }
    return std::fabs(dx) <= w / 2 && std::fabs(dy) <= h / 2;
}

StageRect uiRect(const SceneObject& o) {
    Vec3 p = o.worldPosition();
    Vec3 s = o.worldScale();
    StageRect r;
    // World y runs up and stage y down, so a world y of 1000 becomes 280; the same flip reverses
    // the sense of rotation, hence the minus on rot.
    r.cx = p.x, r.cy = kStageH - p.y;
    r.w = std::fabs(o.local().size.x * s.x), r.h = std::fabs(o.local().size.y * s.y);
    r.rot = -o.worldRotation().toEuler().z;
    return r;
}

void layoutUi(const Engine& e, std::vector<UiItem>& out) {
    out.clear();
    for (SceneObject* root : e.roots())
        if (root->alive()) walkUi(root, isUiRoot(*root), false, false, {}, out);
}

TouchTarget touchTargetAt(const std::vector<UiItem>& items, float x, float y) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->kind != UiItem::Draw) continue;
        if (it->clipped && !it->clip.contains(x, y)) continue;
        if (!it->rect.contains(x, y)) continue;
        SceneObject* o = it->object;
        if (!(o->get<Image>() || o->get<Button>() || o->get<InputField>() || o->get<Slider>() || o->get<ScrollView>()))
            continue;
        TouchTarget t{true, o, nullptr};
        // The search starts at the picture itself and stops at the nearest control, so a button
        // inside a scroll view wins over the view.
        for (SceneObject* c = o; c && !t.control; c = c->parent())
            if (c->get<Button>() || c->get<InputField>() || c->get<Slider>() || c->get<ScrollView>()) t.control = c;
        return t;
    }
    return {};
}

bool fingerReaches(const std::vector<UiItem>& items, const SceneObject& control, float* atX, float* atY) {
    if (!control.activeInHierarchy()) return false;
    if (auto* b = control.get<Button>(); b && (!b->interactable || !b->enabled())) return false;
    if (auto* in = control.get<InputField>(); in && !in->interactable) return false;
    if (auto* sl = control.get<Slider>(); sl && !sl->interactable) return false;
    StageRect r = uiRect(control);
    static constexpr float kAt[5] = {0.5f, 0.2f, 0.8f, 0.35f, 0.65f};
    float a = r.rot * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    for (float fy : kAt)
        for (float fx : kAt) {
            // The offset is turned with the rectangle, the inverse of what contains() does, so
            // probes stay inside a rotated control.
            float dx = (fx - 0.5f) * r.w, dy = (fy - 0.5f) * r.h;
            float x = r.cx + dx * c - dy * s, y = r.cy + dx * s + dy * c;
            if (touchTargetAt(items, x, y).control == &control) {
                if (atX) *atX = x;
                if (atY) *atY = y;
                return true;
            }
        }
    return false;
}

}  // namespace zt
