#include "platform/ui/stage_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

bool isUi(const SceneObject& o) {
    return o.get<Image>() || o.get<Text>() || o.get<Button>() || o.get<InputField>() || o.get<Slider>() ||
           o.get<ScrollView>();
}

int siblingOrder(const SceneObject* o) {
    if (auto* img = o->get<Image>()) return img->order;
    if (auto* r = o->get<Renderer>()) return r->sortingOrder;
    return 0;
}

// Children in hierarchy order, with an image's order deciding among siblings. Most siblings
// carry no order: then the hierarchy's own list serves and nothing is copied.
const std::vector<SceneObject*>& ordered(const std::vector<SceneObject*>& children, std::vector<SceneObject*>& sorted) {
    bool anyOrder = false;
    for (const SceneObject* c : children) anyOrder = anyOrder || siblingOrder(c) != 0;
    if (!anyOrder) return children;
    sorted.assign(children.begin(), children.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SceneObject* a, const SceneObject* b) { return siblingOrder(a) < siblingOrder(b); });
    return sorted;
}

void walkUi(SceneObject* o, bool uiTree, bool dim, bool clipped, const StageRect& clip, std::vector<UiItem>& out) {
    if (!o->activeSelf()) return;
    if (auto* b = o->get<Button>(); b && (!b->interactable || !b->enabled())) dim = true;
    StageRect r = uiRect(*o);
    if (isUi(*o) || (uiTree && o->get<Renderer>())) out.push_back({o, r, dim, clipped, clip, UiItem::Draw});
    auto* scroll = o->get<ScrollView>();
    StageRect inner = clip;
    if (scroll) {
        inner = clipped ? intersect(clip, r) : r;
        out.push_back({o, inner, dim, true, inner, UiItem::ClipPush});
    }
    std::vector<SceneObject*> sorted;
    for (SceneObject* ch : ordered(o->children(), sorted)) walkUi(ch, uiTree, dim, clipped || scroll, inner, out);
    if (scroll) out.push_back({o, inner, dim, true, inner, UiItem::ClipPop});
}

}  // namespace

bool isUiRoot(const SceneObject& o) {
    if (isUi(o)) return true;
    for (const SceneObject* ch : o.children())
        if (isUiRoot(*ch)) return true;
    return false;
}

StageRect intersect(const StageRect& a, const StageRect& b) {
    float l = std::max(a.cx - a.w / 2, b.cx - b.w / 2), r = std::min(a.cx + a.w / 2, b.cx + b.w / 2);
    float t = std::max(a.cy - a.h / 2, b.cy - b.h / 2), d = std::min(a.cy + a.h / 2, b.cy + b.h / 2);
    StageRect s;
    s.w = std::max(0.0f, r - l), s.h = std::max(0.0f, d - t);
    s.cx = (l + r) / 2, s.cy = (t + d) / 2;
    return s;
}

bool StageRect::contains(float x, float y) const {
    float dx = x - cx, dy = y - cy;
    if (rot != 0) {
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
    r.cx = p.x, r.cy = static_cast<float>(o.engine().screenHeight()) - p.y;
    r.w = std::fabs(o.local().size.x * s.x), r.h = std::fabs(o.local().size.y * s.y);
    r.rot = -o.worldRotation().toEuler().z;
    return r;
}

void layoutUi(const Engine& e, std::vector<UiItem>& out) {
    out.clear();
    for (SceneObject* root : e.roots())
        if (root->alive()) walkUi(root, isUiRoot(*root), false, false, {}, out);
}

}  // namespace zt
