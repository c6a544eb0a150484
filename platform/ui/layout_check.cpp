#include "platform/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "platform/ar/ar_view.h"
#include "platform/ar/rig.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

namespace zt {
namespace {

// The page's own colour where nothing is drawn (hosts/web/site/app.js).
constexpr const char* kPageColour = "#f4efe3";
constexpr float kMinTargetCss = 44;
constexpr float kMinContrast = 4.5f;
constexpr float kSlack = 1;  // pixels of rounding allowed at every edge

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

bool parse(const std::string& c, Rgb& out) {
    if ((c.size() != 7 && c.size() != 9) || c[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k * 2 + 1 < c.size(); ++k)
        if (std::sscanf(c.c_str() + 1 + k * 2, "%2x", &v[k]) != 1) return false;
    out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
    return true;
}

std::string hex(const Rgb& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return buf;
}

double luminance(const Rgb& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

std::string px(float v) { return std::to_string(static_cast<int>(std::lround(v))); }
std::string size(const StageRect& r) { return px(r.w) + " x " + px(r.h); }

bool isControl(const SceneObject& o) { return o.get<Button>() || o.get<InputField>() || o.get<Slider>(); }
// The control that handles a touch taken by `o`: it, or its nearest ancestor that handles touches.
const SceneObject* handler(const SceneObject* o) {
    for (; o; o = o->parent())
        if (isControl(*o) || o->get<ScrollView>()) return o;
    return nullptr;
}
// Whether the player may use a control now (a greyed-out button or a display-only slider not).
bool usable(const SceneObject& o) {
    if (auto* b = o.get<Button>()) return b->interactable && b->enabled();
    if (auto* in = o.get<InputField>()) return in->interactable && in->enabled();
    if (auto* sl = o.get<Slider>()) return sl->interactable && sl->enabled();
    return false;
}
bool within(const SceneObject* inner, const SceneObject* outer) {
    for (; inner; inner = inner->parent())
        if (inner == outer) return true;
    return false;
}
// A panel laid over the screen: it holds controls or texts of its own (shown now or later).
bool isPanel(const SceneObject& o) {
    if (isControl(o) || o.get<Text>()) return true;
    for (const SceneObject* ch : o.children())
        if (isPanel(*ch)) return true;
    return false;
}
bool contains(const StageRect& outer, const StageRect& inner) {
    return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack &&
           inner.top() >= outer.top() - kSlack && inner.bottom() <= outer.bottom() + kSlack;
}
float overlap(const StageRect& a, const StageRect& b) { return intersect(a, b).area(); }

struct Checker {
    const Engine& e;
    const PictureColour& pictureColour;
    const PictureIsAnimal& isAnimal;
    std::vector<UiItem> items;
    std::vector<LayoutFinding> out;

    void add(const SceneObject& o, const char* rule, const SceneObject* other, std::string message) {
        out.push_back({o.path(), rule, other ? other->path() : "", std::move(message)});
    }

    bool visiblePicture(const UiItem& it) const {
        const SceneObject& o = *it.object;
        if (o.get<Body2D>()) return false;  // placed by physics as it moves (a falling button)
        if (auto* img = o.get<Image>(); img && img->enabled()) {
            Rgb c;
            return !img->sprite.empty() || !parse(img->color, c) || c.a > 0.05;
        }
        auto* r = o.get<Renderer>();
        return r && r->enabled();
    }

    // The panel a picture belongs to when that panel holds controls or texts of its own: a
    // screen or notice laid over the others, meant to hide what it covers. Null for a plain
    // picture (a background drawn in the wrong place).
    const SceneObject* modalPanel(const SceneObject* o, const SceneObject* except) const {
        for (; o; o = o->parent()) {
            if (within(except, o)) return nullptr;
            if (!isControl(*o) && isPanel(*o)) return o;
        }
        return nullptr;
    }
    // A dialogue (a flowchart's panel for its lines) shown under a panel drawn after it: a line
    // said behind a quiz. The dialogue is tapped away, so it belongs on top of what it speaks over.
    void dialoguesOnTop() {
        std::vector<Flowchart*> charts;
        for (SceneObject* r : e.roots())
            if (r->alive()) r->collectInChildren(charts, false);
        std::set<const SceneObject*> panels;
        for (const Flowchart* f : charts)
            if (f->sayPanel) panels.insert(f->sayPanel.get());
        for (size_t i = 0; i < items.size(); ++i) {
            const UiItem& d = items[i];
            if (d.kind != UiItem::Draw || !panels.count(d.object) || d.rect.area() <= 0) continue;
            std::set<const SceneObject*> told;
            for (size_t k = i + 1; k < items.size(); ++k) {
                const UiItem& it = items[k];
                if (it.kind != UiItem::Draw || within(it.object, d.object) || !visiblePicture(it)) continue;
                const SceneObject* over = modalPanel(it.object, d.object);
                if (!over || within(d.object, over) || overlap(it.rect, d.rect) <= d.rect.area() * 0.02f) continue;
                if (told.insert(over).second)
                    add(*d.object, "behind", over, "dialogue is drawn behind the panel '" + over->path() + "'");
            }
        }
    }
    size_t indexOf(const SceneObject* o) const {
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].kind == UiItem::Draw && items[k].object == o) return k;
        return items.size();
    }
    // The picture a text is drawn on within its own panel: itself or its nearest ancestor with one.
    size_t backdrop(size_t index) const {
        for (const SceneObject* o = items[index].object; o; o = o->parent()) {
            size_t k = indexOf(o);
            if (k < items.size() && visiblePicture(items[k])) return k;
        }
        return items.size();
    }

    // Whether a later-drawn screen with controls of its own covers the whole of `r`.
    bool hiddenByPanel(size_t index, const StageRect& r) const {
        const SceneObject* self = items[index].object;
        for (size_t k = index + 1; k < items.size(); ++k) {
            const UiItem& it = items[k];
            if (it.kind != UiItem::Draw || !visiblePicture(it) || within(self, it.object)) continue;
            if (contains(it.rect, r) && modalPanel(it.object, self)) return true;
        }
        return false;
    }

    void fit(const SceneObject& o, const Text& t, const StageRect& r, const StageRect& ext) {
        if (r.w > 0 && r.h > 0) {
            auto lines = wrapText(t.text, t.fontSize, r.w);
            if (ext.h > r.h + kSlack || ext.w > r.w + kSlack)
                add(o, "fit", nullptr,
                    "text needs " + std::to_string(lines.size()) + " line(s), " + size(ext) + " px at font size " +
                        px(t.fontSize) + ", in a rectangle of " + size(r));
            return;
        }
        for (const SceneObject* p = o.parent(); p; p = p->parent()) {
            StageRect pr = uiRect(*p);
            if (pr.w <= 0 || pr.h <= 0) continue;
            if (!contains(pr, ext))
                add(o, "fit", p,
                    "text of " + size(ext) + " px at font size " + px(t.fontSize) + " runs out of '" + p->path() +
                        "' (" + size(pr) + ")");
            return;
        }
    }

    void stage(const SceneObject& o, const StageRect& r) {
        if (r.rot != 0 || r.area() <= 0) return;
        if (r.left() < -kSlack || r.top() < -kSlack || r.right() > kStageW + kSlack || r.bottom() > kStageH + kSlack)
            add(o, "stage", nullptr,
                "reaches outside the " + px(kStageW) + " x " + px(kStageH) + " stage: (" + px(r.left()) + ", " +
                    px(r.top()) + ") to (" + px(r.right()) + ", " + px(r.bottom()) + ")");
    }

    void covered(const UiItem& it) {
        const SceneObject& c = *it.object;
        const StageRect& r = it.rect;
        constexpr int n = 5;
        int hidden = 0;
        std::map<const SceneObject*, int> by;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                float fn = static_cast<float>(n);
                float x = r.left() + r.w * (static_cast<float>(i) + 0.5f) / fn;
                float y = r.top() + r.h * (static_cast<float>(j) + 0.5f) / fn;
                if (it.clipped && !it.clip.contains(x, y)) continue;  // scrolled out of its view
                SceneObject* taker = touchTaker(items, x, y);
                if (handler(taker) == &c) continue;
                ++hidden;
                if (taker) ++by[taker];
            }
        if (hidden == 0 || by.empty()) return;
        auto top = std::max_element(by.begin(), by.end(), [](auto& a, auto& b) { return a.second < b.second; });
        const SceneObject* cover = top->first;
        // A screen laid over this one, with controls of its own, is meant to take the touches;
        // so is a dialogue that hides the whole control until it is tapped away.
        const SceneObject* h = handler(cover);
        if (modalPanel(cover, &c) || (hidden == n * n && h && isPanel(*h))) return;
        add(c, "covered", cover,
            std::string(hidden == n * n
                            ? "control is covered"
                            : "control is partly covered (" + std::to_string(hidden * 100 / (n * n)) + "%)") +
                " by '" + cover->path() + "', which takes its touches");
    }

    void target(const UiItem& it) {
        float k = kPhoneCssWidth / kStageW;
        float w = it.rect.w * k, h = it.rect.h * k;
        if (w + 0.5f < kMinTargetCss || h + 0.5f < kMinTargetCss)
            add(*it.object, "target", nullptr,
                "touch target is " + px(w) + " x " + px(h) + " CSS pixels on a " + px(kPhoneCssWidth) +
                    "-pixel-wide phone, under " + px(kMinTargetCss));
    }

    void under(size_t index, const StageRect& ext) {
        const SceneObject& t = *items[index].object;
        for (size_t k = 0; k < items.size(); ++k) {
            const UiItem& it = items[k];
            const SceneObject* o = it.object;
            if (it.kind != UiItem::Draw || k == index || within(&t, o) || within(o, &t)) continue;
            if (overlap(ext, it.rect) <= 4) continue;
            if (isControl(*o)) {
                if (k > index && isPanel(*o) && contains(it.rect, ext)) continue;  // hidden by a dialogue
                // A control drawn before the text is hidden where the text's own panel covers it.
                size_t b = backdrop(index);
                if (k < index && b < items.size() && b > k && contains(items[b].rect, intersect(ext, it.rect)))
                    continue;
                add(t, "under", o, "text runs under the control '" + o->path() + "'");
            } else if (k > index && visiblePicture(it) && !handler(o)) {
                if (modalPanel(o, &t)) continue;  // a screen laid over this one
                add(t, "under", o, "text is drawn under the picture '" + o->path() + "'");
            }
        }
    }

    void contrast(size_t index, const Text& t, const StageRect& ext) {
        if (items[index].dim) return;
        Rgb fg;
        if (!parse(t.color, fg)) return;
        float x = ext.cx, y = ext.cy;
        std::string bg = kPageColour;
        const SceneObject* on = nullptr;
        for (size_t k = index + 1; k-- > 0;) {
            const UiItem& it = items[k];
            if (it.kind != UiItem::Draw || !it.rect.contains(x, y) || !visiblePicture(it)) continue;
            const SceneObject& o = *it.object;
            std::string sprite, tint = "#ffffff";
            if (auto* img = o.get<Image>(); img && img->enabled())
                sprite = img->sprite, tint = img->color;
            else if (auto* rr = o.get<Renderer>())
                sprite = rr->sprite, tint = rr->color;
            Rgb tc;
            if (!parse(tint, tc)) return;
            if (sprite.empty()) {
                if (tc.a < 0.5) continue;
                bg = hex(tc);
            } else {
                std::string base = pictureColour ? pictureColour(sprite) : "";
                Rgb pc;
                if (!parse(base, pc)) return;  // a picture whose colour is not known
                bg = hex({pc.r * tc.r, pc.g * tc.g, pc.b * tc.b});
            }
            on = &o;
            break;
        }
        double ratio = contrastRatio(hex(fg), bg);
        if (ratio > 0 && ratio < kMinContrast) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.2f", ratio);
            add(*items[index].object, "contrast", on,
                "text colour " + hex(fg) + " on " + bg + (on ? " ('" + on->path() + "')" : " (the page)") +
                    " has a contrast of " + buf + ":1, under 4.5:1");
        }
    }

    void run() {
        layoutUi(e, items);
        for (size_t i = 0; i < items.size(); ++i) {
            const UiItem& it = items[i];
            if (it.kind != UiItem::Draw) continue;
            const SceneObject& o = *it.object;
            auto* t = o.get<Text>();
            bool hasText = t && t->enabled() && !t->text.empty();
            StageRect ext = hasText ? textExtent(t->text, t->fontSize, t->align, it.rect) : it.rect;
            if (it.clipped) {
                ext = intersect(ext, it.clip);  // what its scroll view shows
                if (ext.area() <= 0) continue;
            }
            if (hiddenByPanel(i, ext)) continue;
            if (hasText) {
                fit(o, *t, it.rect, ext);
                under(i, ext);
                contrast(i, *t, ext);
            }
            // What a scroll view clips may lie anywhere: it shows only inside the view.
            if ((hasText || visiblePicture(it) || isControl(o)) && !it.clipped) stage(o, ext);
            // A control without a rectangle is never drawn nor touched (pressed by the game alone).
            if (isControl(o) && !it.dim && usable(o) && it.rect.area() > 0) {
                covered(it);
                target(it);
            }
        }
        clear();
        dialoguesOnTop();
        if (isAnimal) overAnimals();
        faces();
    }

    // Texts and pictures drawn over an animal's picture (an effect left on its face, a line over
    // its ears): what is its own (its children) and a screen laid over the whole of it aside.
    void overAnimals() {
        for (size_t i = 0; i < items.size(); ++i) {
            const UiItem& a = items[i];
            auto* img = a.kind == UiItem::Draw ? a.object->get<Image>() : nullptr;
            if (!img || !img->enabled() || img->sprite.empty() || a.rect.area() <= 0 || !isAnimal(img->sprite))
                continue;
            if (hiddenByPanel(i, a.rect)) continue;
            const SceneObject* animal = a.object;
            for (size_t k = i + 1; k < items.size(); ++k) {
                const UiItem& it = items[k];
                const SceneObject& o = *it.object;
                if (it.kind != UiItem::Draw || within(&o, animal) || within(animal, &o)) continue;
                auto* t = o.get<Text>();
                const bool hasText = t && t->enabled() && !t->text.empty();
                if (!hasText && !visiblePicture(it)) continue;
                StageRect ext = hasText ? textExtent(t->text, t->fontSize, t->align, it.rect) : it.rect;
                if (it.clipped) ext = intersect(ext, it.clip);
                // A touch of the edges is no cover; a tenth of the animal is.
                if (overlap(ext, a.rect) <= a.rect.area() * 0.1f) continue;
                // A screen laid over the whole of it (a picture of its own, with texts or controls).
                if (visiblePicture(it) && contains(it.rect, a.rect) && modalPanel(&o, animal)) continue;
                add(o, "animal", animal,
                    std::string(hasText ? "text" : "picture") + " is drawn over the animal '" + animal->path() + "'");
            }
        }
    }

    // A drawn animal standing in a live AR view keeps its face clear: no text, control or picture
    // of the screen lies over its head's rectangle (where it stands as the view opens).
    void faces() {
        const ARView* ar = ARView::live(e);
        if (!ar) return;
        std::vector<Rig*> rigs;
        ar->object().collectInChildren(rigs, false);
        for (const Rig* rig : rigs) {
            const SceneObject* head = rig->headObject();
            ArPlacement p;
            if (!head || !head->activeInHierarchy() || !ar->place(*head, p)) continue;
            const float a = p.rot * 3.14159265f / 180.0f, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
            StageRect face;
            face.cx = p.cx, face.cy = p.cy, face.w = p.w * c + p.h * s, face.h = p.w * s + p.h * c;
            for (const UiItem& it : items) {
                if (it.kind != UiItem::Draw) continue;
                const SceneObject& o = *it.object;
                auto* t = o.get<Text>();
                const bool hasText = t && t->enabled() && !t->text.empty();
                if (!hasText && !visiblePicture(it) && !isControl(o)) continue;
                StageRect ext = hasText ? textExtent(t->text, t->fontSize, t->align, it.rect) : it.rect;
                if (it.clipped) ext = intersect(ext, it.clip);
                if (overlap(face, ext) > 4)
                    add(o, "face", &rig->object(),
                        std::string("is drawn over the face of the animal '") + rig->object().path() + "'");
            }
        }
    }

    // A rectangle that must leave the screen's texts and controls uncovered (a small map beside
    // them), whether it shows anything now or not.
    void clear() {
        std::vector<Behaviour*> all;
        for (SceneObject* r : e.roots())
            if (r->alive()) r->collectInChildren(all, false);
        for (const Behaviour* b : all) {
            if (!b->keepsClear() || !b->enabled()) continue;
            const SceneObject& self = b->object();
            const StageRect r = uiRect(self);
            if (r.area() <= 0) continue;
            stage(self, r);
            // What is drawn after the map lies over it (a dialogue): only what it would cover counts.
            size_t from = items.size();
            for (size_t k = 0; k < items.size() && from == items.size(); ++k)
                if (within(items[k].object, &self)) from = k;
            for (size_t k = 0; k < from; ++k) {
                const UiItem& it = items[k];
                if (it.kind != UiItem::Draw || within(&self, it.object)) continue;
                const SceneObject& o = *it.object;
                auto* t = o.get<Text>();
                const bool hasText = t && t->enabled() && !t->text.empty();
                if (!hasText && !isControl(o)) continue;
                StageRect ext = hasText ? textExtent(t->text, t->fontSize, t->align, it.rect) : it.rect;
                if (it.clipped) ext = intersect(ext, it.clip);
                if (overlap(r, ext) > 4)
                    add(self, "clear", &o,
                        std::string("covers the ") + (isControl(o) ? "control" : "text") + " '" + o.path() + "'");
            }
        }
    }
};

}  // namespace

double contrastRatio(const std::string& a, const std::string& b) {
    Rgb x, y;
    if (!parse(a, x) || !parse(b, y)) return 0;
    double la = luminance(x), lb = luminance(y);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<LayoutFinding> checkLayout(const Engine& e, const PictureColour& pictureColour,
                                       const PictureIsAnimal& animal) {
    Checker c{e, pictureColour, animal, {}, {}};
    c.run();
    return std::move(c.out);
}

}  // namespace zt
