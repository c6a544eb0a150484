#include "hosts/web/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "hosts/web/bridge.h"
#include "platform/ar/ar_view.h"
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

// `skip`: an AR view's drawn background while the camera image is behind the stage.
void walkUi(SceneObject* o, bool uiTree, bool dim, bool clipped, const StageRect& clip, const SceneObject* skip,
            std::vector<UiItem>& out) {
    if (!o->activeSelf() || o == skip) return;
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
    for (SceneObject* ch : ordered(o->children(), sorted)) walkUi(ch, uiTree, dim, clipped || scroll, inner, skip, out);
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
    float alpha;
    size_t seq;
};

// A "#rrggbb" colour with an opacity below 1 gains its alpha byte ("#rrggbbaa").
std::string withAlpha(const std::string& color, float alpha) {
    if (alpha >= 1 || color.size() != 7 || color[0] != '#') return color;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x", static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f));
    return color + buf;
}

StageRect fromPlacement(const ArPlacement& p) {
    StageRect r;
    r.cx = p.cx, r.cy = p.cy, r.w = p.w, r.h = p.h, r.rot = p.rot;
    return r;
}

// A world object is placed by the live AR view when it belongs to its content (and not drawn
// while it is behind the player), through the main camera otherwise.
void collectWorld(const Engine& e, const ARView* ar, SceneObject* o, std::vector<WorldItem>& out) {
    if (!o->activeSelf()) return;
    if (auto* r = o->get<Renderer>(); r && r->enabled()) {
        ArPlacement p;
        if (!ar || !ar->isContent(*o))
            out.push_back({r, worldRect(e, *o), 1, out.size()});
        else if (ar->place(*o, p))
            out.push_back({r, fromPlacement(p), p.alpha, out.size()});
    }
    for (SceneObject* ch : o->children()) collectWorld(e, ar, ch, out);
}

// A live AR view's backdrop is drawn apart from the other controls: behind its content, and
// only while there is no camera image.
SceneObject* backdropOf(const ARView* ar) { return ar ? ar->backdrop.get() : nullptr; }

void drawItem(const UiItem& it) {
    const StageRect& s = it.rect;
    if (it.kind == UiItem::ClipPush || it.kind == UiItem::ClipPop) {
        zt_js_clip(it.kind == UiItem::ClipPush, s.cx, s.cy, s.w, s.h);
        return;
    }
    float alpha = it.dim ? 0.5f : 1.0f;
    const SceneObject& o = *it.object;
    if (auto* r = o.get<Renderer>(); r && r->enabled() && !o.get<Image>())
        zt_js_slice(s.cx, s.cy, s.w, s.h, s.rot, r->sprite.c_str(), r->color.c_str(), r->textureOffset.x,
                    r->textureOffset.y, r->textureScale.x, r->textureScale.y);
    if (auto* img = o.get<Image>(); img && img->enabled())
        zt_js_image(s.cx, s.cy, s.w, s.h, s.rot, img->sprite.c_str(), img->color.c_str(),
                    std::clamp(img->fillAmount, 0.0f, 1.0f), alpha);
    if (auto* in = o.get<InputField>(); in && in->enabled()) {
        bool empty = in->text.empty();
        zt_js_field(s.cx, s.cy, s.w, s.h, empty ? in->placeholder.c_str() : in->text.c_str(), empty ? 1 : 0,
                    in->interactable ? alpha : 0.5f);
    }
    if (auto* sl = o.get<Slider>(); sl && sl->enabled()) {
        float span = sl->maxValue - sl->minValue;
        float t = span > 0 ? (sl->value - sl->minValue) / span : 0;
        zt_js_slider(s.cx, s.cy, s.w, s.h, std::clamp(t, 0.0f, 1.0f), sl->interactable ? alpha : 0.5f);
    }
    if (auto* tx = o.get<Text>(); tx && tx->enabled() && !tx->text.empty())
        zt_js_text(s.cx, s.cy, s.w, s.h, s.rot, tx->text.c_str(), tx->fontSize, tx->color.c_str(), tx->align.c_str(),
                   alpha);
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

StageRect stageRect(const Engine& e, const SceneObject& o) {
    ArPlacement p;
    if (const ARView* ar = ARView::live(e); ar && ar->isContent(o) && ar->place(o, p)) return fromPlacement(p);
    return uiRect(o);
}

void layoutUi(const Engine& e, std::vector<UiItem>& out) {
    out.clear();
    const SceneObject* skip = backdropOf(ARView::live(e));
    for (SceneObject* root : e.roots())
        if (root->alive()) walkUi(root, isUiRoot(*root), false, false, {}, skip, out);
}

void drawFrame(const Engine& e, int cameraBehind) {
    zt_js_begin(cameraBehind);

    // Kept between frames, so drawing reuses their room.
    static std::vector<WorldItem> world;
    static std::vector<UiItem> items;
    world.clear();
    const ARView* ar = ARView::live(e);
    for (SceneObject* root : e.roots())
        if (root->alive() && !isUiRoot(*root)) collectWorld(e, ar, root, world);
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
            zt_js_slice(s.cx, s.cy, s.w, s.h, s.rot, r.sprite.c_str(), withAlpha(r.color, w.alpha).c_str(),
                        r.textureOffset.x, r.textureOffset.y, r.textureScale.x, r.textureScale.y);
        }
    };
    auto drawUi = [&](const std::vector<UiItem>& list) {
        for (const UiItem& it : list) drawItem(it);
    };
    if (SceneObject* b = backdropOf(ar); b && ar->feed() != CameraFeed::Live && b->activeInHierarchy()) {
        static std::vector<UiItem> behind;
        behind.clear();
        walkUi(b, true, false, false, {}, nullptr, behind);
        drawUi(behind);
    }
    drawWorld(false);

    layoutUi(e, items);
    drawUi(items);

    drawWorld(true);

    // Immediate-mode labels (the frame-time overlay and the like), top-left based.
    const auto& labels = e.guiLabels();
    for (size_t i = 0; i < e.guiLabelCount() && i < labels.size(); ++i) {
        const GuiLabel& g = labels[i];
        zt_js_text(g.x + g.w / 2, g.y + g.h / 2, g.w, g.h, 0, g.text.c_str(), 28, "#ffffff", "left", 1);
    }
    zt_js_end();
}

}  // namespace zt
