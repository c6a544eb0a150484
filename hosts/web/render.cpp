#include "hosts/web/render.h"

#include <algorithm>
#include <cmath>

#include "hosts/web/bridge.h"
#include "hosts/web/draw_list.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

constexpr float kStageH = 1280;

bool isUi(const SceneObject& o) {
    return o.get<Image>() || o.get<Text>() || o.get<Button>() || o.get<InputField>() || o.get<Slider>() ||
           o.get<ScrollView>();
}

int siblingOrder(const SceneObject* o) {
    if (auto* img = o->get<Image>()) return img->order;
    if (auto* r = o->get<Renderer>()) return r->sortingOrder;
    return 0;
}

// A tree with controls in it (the canvas) is screen-space content: its pictures, renderers
// included, are drawn in hierarchy order with the controls around them.
bool isUiRoot(const SceneObject& o) {
    if (isUi(o)) return true;
    for (const SceneObject* ch : o.children())
        if (isUiRoot(*ch)) return true;
    return false;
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

// A world object that shows a picture: its stage rectangle through the main camera.
StageRect worldRect(const Engine& e, const SceneObject& o) {
    Vec3 p = o.worldPosition();
    Vec3 s = o.worldScale();
    Vec2 size = o.local().size;
    if (size.x == 0 && size.y == 0) size = {1, 1};
    Vec2 c = e.worldToScreen(p);
    Vec2 unit = e.worldToScreen(p + Vec3{1, 0, 0});
    float k = std::fabs(unit.x - c.x);
    StageRect r;
    r.cx = c.x, r.cy = kStageH - c.y;
    r.w = std::fabs(size.x * s.x) * k, r.h = std::fabs(size.y * s.y) * k;
    r.rot = -o.worldRotation().toEuler().z;
    return r;
}

struct WorldItem {
    const Renderer* renderer;
    StageRect rect;
    size_t seq;
};

void collectWorld(const Engine& e, SceneObject* o, std::vector<WorldItem>& out) {
    if (!o->activeSelf()) return;
    if (auto* r = o->get<Renderer>(); r && r->enabled()) out.push_back({r, worldRect(e, *o), out.size()});
    for (SceneObject* ch : o->children()) collectWorld(e, ch, out);
}

}  // namespace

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

bool drawFrame(const Engine& e, int cameraBehind) {
    // Kept between frames, so drawing reuses their room.
    static DrawList list;
    list.begin(cameraBehind);
    static std::vector<WorldItem> world;
    static std::vector<UiItem> items;
    world.clear();
    for (SceneObject* root : e.roots())
        if (root->alive() && !isUiRoot(*root)) collectWorld(e, root, world);
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    // World pictures draw behind the screen-space content, except those with a positive sorting
    // order (a board the player handles), which draw above it.
    auto drawWorld = [&](bool above) {
        for (auto& w : world) {
            const Renderer& r = *w.renderer;
            if ((r.sortingOrder > 0) != above) continue;
            const StageRect& s = w.rect;
            list.slice(s.cx, s.cy, s.w, s.h, s.rot, r.sprite.c_str(), r.color.c_str(), r.textureOffset.x,
                       r.textureOffset.y, r.textureScale.x, r.textureScale.y);
        }
    };
    drawWorld(false);

    layoutUi(e, items);
    for (const UiItem& it : items) {
        const StageRect& s = it.rect;
        if (it.kind == UiItem::ClipPush || it.kind == UiItem::ClipPop) {
            list.clip(it.kind == UiItem::ClipPush, s.cx, s.cy, s.w, s.h);
            continue;
        }
        float alpha = it.dim ? 0.5f : 1.0f;
        const SceneObject& o = *it.object;
        if (auto* r = o.get<Renderer>(); r && r->enabled() && !o.get<Image>())
            list.slice(s.cx, s.cy, s.w, s.h, s.rot, r->sprite.c_str(), r->color.c_str(), r->textureOffset.x,
                       r->textureOffset.y, r->textureScale.x, r->textureScale.y);
        if (auto* img = o.get<Image>(); img && img->enabled())
            list.image(s.cx, s.cy, s.w, s.h, s.rot, img->sprite.c_str(), img->color.c_str(),
                       std::clamp(img->fillAmount, 0.0f, 1.0f), alpha);
        if (auto* in = o.get<InputField>(); in && in->enabled()) {
            bool empty = in->text.empty();
            list.field(s.cx, s.cy, s.w, s.h, empty ? in->placeholder.c_str() : in->text.c_str(), empty ? 1 : 0,
                       in->interactable ? alpha : 0.5f);
        }
        if (auto* sl = o.get<Slider>(); sl && sl->enabled()) {
            float span = sl->maxValue - sl->minValue;
            float t = span > 0 ? (sl->value - sl->minValue) / span : 0;
            list.slider(s.cx, s.cy, s.w, s.h, std::clamp(t, 0.0f, 1.0f), sl->interactable ? alpha : 0.5f);
        }
        if (auto* tx = o.get<Text>(); tx && tx->enabled() && !tx->text.empty())
            list.text(s.cx, s.cy, s.w, s.h, s.rot, tx->text.c_str(), tx->fontSize, tx->color.c_str(), tx->align.c_str(),
                      alpha);
    }

    drawWorld(true);

    // Immediate-mode labels (the frame-time overlay and the like), top-left based.
    const auto& labels = e.guiLabels();
    for (size_t i = 0; i < e.guiLabelCount() && i < labels.size(); ++i) {
        const GuiLabel& g = labels[i];
        list.text(g.x + g.w / 2, g.y + g.h / 2, g.w, g.h, 0, g.text.c_str(), 28, "#ffffff", "left", 1);
    }
    // The same list as last frame draws nothing, unless the page must draw again.
    return list.finish(zt_js_stale() != 0) != 0;
}

}  // namespace zt
