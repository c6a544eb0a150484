#include "hosts/web/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>

#include "hosts/web/bridge.h"
#include "hosts/web/draw_list.h"
#include "platform/ar/ar_view.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

namespace zt {
namespace {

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
    r.cx = c.x, r.cy = static_cast<float>(e.screenHeight()) - c.y;
    r.w = std::fabs(size.x * s.x) * k, r.h = std::fabs(size.y * s.y) * k;
    r.rot = -o.worldRotation().toEuler().z;
    return r;
}

// The broken lines of the texts drawn lately, by text part. Emptied only between frames (the
// frame's drawing list points into it), when it holds texts of scenes long gone.
struct Broken {
    std::string text, lines;
    float size = 0, width = -1;
};
std::unordered_map<const Text*, Broken>& lineCache() {
    static std::unordered_map<const Text*, Broken> cache;
    return cache;
}

// A text broken into lines (joined by newlines) by the rule the layout check measures, kept
// while its text, size and width stay the same, so a steady screen breaks nothing each frame.
const std::string& brokenLines(const Text& t, float width) {
    Broken& b = lineCache()[&t];
    if (b.text != t.text || b.size != t.fontSize || b.width != width) {
        b.text = t.text, b.size = t.fontSize, b.width = width;
        b.lines.clear();
        for (const std::string& l : wrapText(t.text, t.fontSize, width)) {
            if (!b.lines.empty()) b.lines += '\n';
            b.lines += l;
        }
    }
    return b.lines;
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

// One control's drawing calls (its picture, field, slider and text).
void drawItem(DrawList& list, const UiItem& it) {
    const StageRect& s = it.rect;
    if (it.kind == UiItem::ClipPush || it.kind == UiItem::ClipPop) {
        list.clip(it.kind == UiItem::ClipPush, s.cx, s.cy, s.w, s.h);
        return;
    }
    float alpha = it.dim ? 0.5f : 1.0f;
    const SceneObject& o = *it.object;
    if (auto* r = o.get<Renderer>(); r && r->enabled() && !o.get<Image>())
        list.slice(s.cx, s.cy, s.w, s.h, s.rot, r->sprite.c_str(), r->color.c_str(), r->textureOffset.x,
                   r->textureOffset.y, r->textureScale.x, r->textureScale.y);
    if (auto* img = o.get<Image>(); img && img->enabled()) {
        float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        if (img->fillHorizontal && s.rot == 0) {
            // The bar keeps its left end and its whole picture, shorter by what has gone.
            if (fill > 0)
                list.image(s.cx - s.w * (1 - fill) / 2, s.cy, s.w * fill, s.h, 0, img->sprite.c_str(),
                           img->color.c_str(), 1, alpha);
        } else {
            list.image(s.cx, s.cy, s.w, s.h, s.rot, img->sprite.c_str(), img->color.c_str(), fill, alpha);
        }
    }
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
    if (auto* tx = o.get<Text>(); tx && tx->enabled() && !tx->text.empty()) {
        const std::string& lines = brokenLines(*tx, s.w);
        list.text(s.cx, s.cy, s.w, s.h, s.rot, lines.c_str(), tx->fontSize, tx->color.c_str(), tx->align.c_str(),
                  alpha);
    }
}

}  // namespace

bool drawFrame(const Engine& e, int cameraBehind) {
    // Kept between frames, so drawing reuses their room.
    static DrawList list;
    list.begin(cameraBehind);
    if (lineCache().size() > 4096) lineCache().clear();
    static std::vector<WorldItem> world;
    static std::vector<UiItem> items;
    // Colours made for this frame (an AR picture fading out); the list holds their text until the
    // frame is drawn, and a deque never moves what it holds.
    static std::deque<std::string> colours;
    colours.clear();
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
            const char* colour = r.color.c_str();
            if (w.alpha < 1) colour = colours.emplace_back(withAlpha(r.color, w.alpha)).c_str();
            list.slice(s.cx, s.cy, s.w, s.h, s.rot, r.sprite.c_str(), colour, r.textureOffset.x, r.textureOffset.y,
                       r.textureScale.x, r.textureScale.y);
        }
    };
    auto drawUi = [&](const std::vector<UiItem>& ui) {
        for (const UiItem& it : ui) drawItem(list, it);
    };
    // A live AR view's backdrop is drawn apart from the other controls: behind its content, and
    // only while there is no camera image.
    if (SceneObject* b = ar ? ar->backdrop.get() : nullptr;
        b && ar->feed() != CameraFeed::Live && b->activeInHierarchy()) {
        static std::vector<UiItem> behind;
        layoutTree(*b, behind);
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
        list.text(g.x + g.w / 2, g.y + g.h / 2, g.w, g.h, 0, g.text.c_str(), 28, "#ffffff", "left", 1);
    }
    // The platform's own message to the player, over everything, near the top of the stage.
    if (const std::string& notice = e.notice(); !notice.empty()) {
        float w = static_cast<float>(e.screenWidth()) - 60, cx = static_cast<float>(e.screenWidth()) / 2;
        list.image(cx, 140, w, 120, 0, "", "#222222", 1, 0.9f);
        list.text(cx, 140, w - 40, 100, 0, notice.c_str(), 30, "#ffffff", "center", 1);
    }
    // The same list as last frame draws nothing, unless the page must draw again.
    return list.finish(zt_js_stale() != 0) != 0;
}

}  // namespace zt
