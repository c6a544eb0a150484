/*
 * Draws one frame by walking the engine's scene and issuing the page's drawing calls between
 * zt_js_begin and zt_js_end. Call order is paint order: world pictures sorted at zero or below,
 * the laid-out UI items, world pictures above zero, then the labels. Both world passes read one
 * list, gathered and sorted once per frame. Rectangles go out as centre and size, with y running
 * down.
 */
#include "hosts/web/render.h"

#include <algorithm>
#include <cmath>

#include "hosts/web/bridge.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

constexpr float kStageH = 1280;

// A world object that shows a picture: its stage rectangle through the main camera.
StageRect worldRect(const Engine& e, const SceneObject& o) {
    Vec3 p = o.worldPosition();
    Vec3 s = o.worldScale();
    Vec2 size = o.local().size;
    // Zero in both directions counts as one unit square, leaving the scale to set the extent; a
    // single zero stays zero.
    if (size.x == 0 && size.y == 0) size = {1, 1};
    Vec2 c = e.worldToScreen(p);
    // Projecting a point one unit to the right measures pixels per world unit, used for height
    // too: centre 360 and unit 460 give k = 100, so size 2 at scale 1.5 is 300 wide.
    Vec2 unit = e.worldToScreen(p + Vec3{1, 0, 0});
    float k = std::fabs(unit.x - c.x);
    StageRect r;
    // Screen y runs up and stage y down, so 1000 becomes 280; the same flip reverses the turn,
    // hence the negated angle.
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
    // An inactive object hides its whole subtree, while a disabled renderer hides only itself.
    if (!o->activeSelf()) return;
    if (auto* r = o->get<Renderer>(); r && r->enabled()) out.push_back({r, worldRect(e, *o), out.size()});
    for (SceneObject* ch : o->children()) collectWorld(e, ch, out);
}

}  // namespace

void drawFrame(const Engine& e, int cameraBehind) {
    zt_js_begin(cameraBehind);

    // Kept between frames, so drawing reuses their room.
    static std::vector<WorldItem> world;
    static std::vector<UiItem> items;
    world.clear();
    for (SceneObject* root : e.roots())
        if (root->alive() && !isUiRoot(*root)) collectWorld(e, root, world);
    // Stable, so equal sorting orders keep the walk's order, parents before children.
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
            zt_js_slice(s.cx, s.cy, s.w, s.h, s.rot, r.sprite.c_str(), r.color.c_str(), r.textureOffset.x,
                        r.textureOffset.y, r.textureScale.x, r.textureScale.y);
        }
    };
    drawWorld(false);

    layoutUi(e, items);
    for (const UiItem& it : items) {
        const StageRect& s = it.rect;
        // Clip marks are handled before it.object is dereferenced.
        if (it.kind == UiItem::ClipPush || it.kind == UiItem::ClipPop) {
            zt_js_clip(it.kind == UiItem::ClipPush, s.cx, s.cy, s.w, s.h);
            continue;
        }
        float alpha = it.dim ? 0.5f : 1.0f;
        const SceneObject& o = *it.object;
        // An Image, even a disabled one, keeps the object's Renderer from drawing here.
        if (auto* r = o.get<Renderer>(); r && r->enabled() && !o.get<Image>())
            zt_js_slice(s.cx, s.cy, s.w, s.h, s.rot, r->sprite.c_str(), r->color.c_str(), r->textureOffset.x,
                        r->textureOffset.y, r->textureScale.x, r->textureScale.y);
        if (auto* img = o.get<Image>(); img && img->enabled())
            zt_js_image(s.cx, s.cy, s.w, s.h, s.rot, img->sprite.c_str(), img->color.c_str(),
                        std::clamp(img->fillAmount, 0.0f, 1.0f), alpha);
        if (auto* in = o.get<InputField>(); in && in->enabled()) {
            bool empty = in->text.empty();
            // Half alpha replaces the dimming instead of multiplying it: 0.5, not 0.25.
            zt_js_field(s.cx, s.cy, s.w, s.h, empty ? in->placeholder.c_str() : in->text.c_str(), empty ? 1 : 0,
                        in->interactable ? alpha : 0.5f);
        }
        if (auto* sl = o.get<Slider>(); sl && sl->enabled()) {
            float span = sl->maxValue - sl->minValue;
            // An empty or reversed range gives 0 instead of dividing; 15 within 10 to 30 gives
            // 0.25.
            float t = span > 0 ? (sl->value - sl->minValue) / span : 0;
            zt_js_slider(s.cx, s.cy, s.w, s.h, std::clamp(t, 0.0f, 1.0f), sl->interactable ? alpha : 0.5f);
        }
        if (auto* tx = o.get<Text>(); tx && tx->enabled() && !tx->text.empty())
            zt_js_text(s.cx, s.cy, s.w, s.h, s.rot, tx->text.c_str(), tx->fontSize, tx->color.c_str(),
                       tx->align.c_str(), alpha);
    }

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
