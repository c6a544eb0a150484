#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/ar/ar_view.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

bool isUi(const SceneObject& o) {
    return o.get<Image>() || o.get<Text>() || o.get<Button>() || o.get<InputField>() || o.get<Slider>() ||
           o.get<ScrollView>();
}

// An image's order wins over a renderer's when an object has both.
int siblingOrder(const SceneObject* o) {
    if (auto* img = o->get<Image>()) return img->order;
    if (auto* r = o->get<Renderer>()) return r->sortingOrder;
    return 0;
}

// Children in hierarchy order, with an image's order deciding among siblings. Most siblings
// carry no order: then the hierarchy's own list serves and nothing is copied.
const std::vector<SceneObject*>& ordered(const std::vector<SceneObject*>& children, std::vector<SceneObject*>& sorted) {
    // The result refers to either `children` or `sorted`, so both must outlive its use. Negative
    // orders go before the siblings that have none.
    bool anyOrder = false;
    for (const SceneObject* c : children) anyOrder = anyOrder || siblingOrder(c) != 0;
    if (!anyOrder) return children;
    // A stable insertion sort: sibling lists are short, and it needs no buffer of its own.
    sorted.assign(children.begin(), children.end());
    // Strict comparison keeps equal orders in hierarchy order: orders 0, 2, 1, 2 become 0, 1, 2, 2
    // with the two 2s unswapped.
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && siblingOrder(sorted[j]) < siblingOrder(sorted[j - 1]); --j)
            std::swap(sorted[j], sorted[j - 1]);
    return sorted;
}

// `skip`: a live AR view's drawn background, which is drawn apart, behind the world's pictures.
void walkUi(SceneObject* o, bool uiTree, bool dim, bool clipped, const StageRect& clip, const SceneObject* skip,
            std::vector<UiItem>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!o->activeSelf() || o == skip) return;
    // `dim` is passed by value, so it reaches the button's descendants but not its siblings.
    if (auto* b = o->get<Button>(); b && (!b->interactable || !b->enabled())) dim = true;
    StageRect r = uiRect(*o);
    // Added before the children, so a parent is painted beneath them.
    if (isUi(*o) || (uiTree && o->get<Renderer>())) out.push_back({o, r, dim, clipped, clip, UiItem::Draw});
    auto* scroll = o->get<ScrollView>();
    StageRect inner = clip;
    if (scroll) {
        // A nested scroll view shows only what its outer one also shows.
        inner = clipped ? intersect(clip, r) : r;
        out.push_back({o, inner, dim, true, inner, UiItem::ClipPush});
    }
    std::vector<SceneObject*> sorted;
    for (SceneObject* ch : ordered(o->children(), sorted)) walkUi(ch, uiTree, dim, clipped || scroll, inner, skip, out);
    // Follows all the children, so pushes and pops stay balanced and nested.
    if (scroll) out.push_back({o, inner, dim, true, inner, UiItem::ClipPop});
}

// Advance widths of the printable ASCII characters (space to tilde) in hundredths of the font
// size, as the browser measures Nanum Gothic; Hangul and other scripts are 0.94 wide.
constexpr unsigned char kAscii[95] = {28, 42, 43, 61, 61, 109, 73, 30, 36, 36, 61, 65, 30, 36, 30, 37, 61, 61,  61,
                                      61, 61, 61, 61, 61, 61,  61, 30, 30, 55, 65, 55, 54, 87, 73, 61, 67, 73,  58,
                                      50, 80, 73, 24, 36, 64,  48, 97, 73, 79, 58, 79, 62, 54, 54, 73, 67, 103, 67,
                                      67, 54, 36, 97, 36, 65,  54, 24, 54, 61, 48, 61, 54, 36, 61, 61, 24, 27,  52,
                                      24, 91, 61, 61, 61, 61,  36, 42, 36, 61, 48, 85, 51, 46, 48, 30, 24, 30,  65};
constexpr float kWide = 0.94f;

// The UTF-8 sequence starting at s[i]: its length in bytes and its code point.
size_t codePoint(std::string_view s, size_t i, uint32_t& cp) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + n > s.size()) n = 1;
    cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return n;
}

// Newline is absent because wrapText() splits on it first. Bytes of multi-byte characters never
// match, so UTF-8 can be scanned bytewise.
bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == '\r'; }

std::string trimmed(const std::string& s, bool front, bool back) {
    size_t a = 0, b = s.size();
    if (front)
        while (a < b && isSpace(static_cast<unsigned char>(s[a]))) ++a;
    if (back)
        while (b > a && isSpace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

// Turns the offset back by `rot` and compares it with the half extents, edges included. With w
// 100, h 20 and rot 90, a point 40 below the centre becomes 40 along the width, which is inside
// 50.
bool StageRect::contains(float x, float y) const {
    float dx = x - cx, dy = y - cy;
    if (rot != 0) {
        float a = -rot * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
        float rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx, dy = ry;
    }
    return std::fabs(dx) <= w / 2 && std::fabs(dy) <= h / 2;
}

StageRect intersect(const StageRect& a, const StageRect& b) {
    float l = std::max(a.left(), b.left()), r = std::min(a.right(), b.right());
    float t = std::max(a.top(), b.top()), d = std::min(a.bottom(), b.bottom());
    StageRect s;
    // Rectangles that don't overlap give a zero extent, not a negative one.
    s.w = std::max(0.0f, r - l), s.h = std::max(0.0f, d - t);
    s.cx = (l + r) / 2, s.cy = (t + d) / 2;
    return s;
}

// One control at any depth makes the whole tree count as UI, inactive objects included; walkUi()
// then also lists its plain renderers.
bool isUiRoot(const SceneObject& o) {
    if (isUi(o)) return true;
    for (const SceneObject* ch : o.children())
        if (isUiRoot(*ch)) return true;
    return false;
}

StageRect uiRect(const SceneObject& o) {
    Vec3 p = o.worldPosition();
    Vec3 s = o.worldScale();
    StageRect r;
    // World y grows upwards, so it is flipped against the stage height; the flip also reverses the
    // sense of rotation, hence the negated angle below.
    r.cx = p.x, r.cy = kStageH - p.y;
    // A mirrored object has a negative scale, but its extent must stay positive.
    r.w = std::fabs(o.local().size.x * s.x), r.h = std::fabs(o.local().size.y * s.y);
    r.rot = -o.worldRotation().toEuler().z;
    return r;
}

void layoutUi(const Engine& e, std::vector<UiItem>& out) {
    out.clear();
    const ARView* ar = ARView::live(e);
    const SceneObject* skip = ar ? ar->backdrop.get() : nullptr;
    for (SceneObject* root : e.roots())
        if (root->alive()) walkUi(root, isUiRoot(*root), false, false, {}, skip, out);
}

// Treats the tree as UI whatever it holds, so its renderers are listed, and leaves out no AR
// backdrop.
void layoutTree(SceneObject& o, std::vector<UiItem>& out) {
    out.clear();
    walkUi(&o, true, false, false, {}, nullptr, out);
}

StageRect stageRect(const Engine& e, const SceneObject& o) {
    ArPlacement p;
    // The AR placement applies only when the live view owns the object and can place it now;
    // otherwise the ordinary rectangle is used.
    if (const ARView* ar = ARView::live(e); ar && ar->isContent(o) && ar->place(o, p)) return fromPlacement(p);
    return uiRect(o);
}

StageRect fromPlacement(const ArPlacement& p) {
    StageRect r;
    r.cx = p.cx, r.cy = p.cy, r.w = p.w, r.h = p.h, r.rot = p.rot;
    return r;
}

// Objects with only text or a renderer let the touch through to what lies below. A disabled button
// still takes it.
SceneObject* touchTaker(const std::vector<UiItem>& items, float x, float y) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->kind != UiItem::Draw) continue;
        if (it->clipped && !it->clip.contains(x, y)) continue;
        if (!it->rect.contains(x, y)) continue;
        SceneObject* o = it->object;
        if (o->get<Image>() || o->get<Button>() || o->get<InputField>() || o->get<Slider>() || o->get<ScrollView>())
            return o;
    }
    return nullptr;
}

TouchTarget touchTargetAt(const std::vector<UiItem>& items, float x, float y) {
    SceneObject* o = touchTaker(items, x, y);
    if (!o) return {};
    // An image with no control above it still yields a target, with a null control, so it blocks
    // what it covers. An image inside a button resolves to the button.
    TouchTarget t{true, o, nullptr};
    for (SceneObject* c = o; c && !t.control; c = c->parent())
        if (c->get<Button>() || c->get<InputField>() || c->get<Slider>() || c->get<ScrollView>()) t.control = c;
    return t;
}

// Tries a grid of 25 points, centre first, and succeeds at the first one whose touch resolves to
// this very control. A nested control on top claims its own points. The outputs are written only
// on success.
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
            // Fractions become offsets from the centre, then turn with the rectangle: 0.2 of a
            // width of 100 is -30.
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

namespace {

// A character's advance in font sizes.
float charEm(uint32_t cp) {
    return cp >= 32 && cp < 127 ? static_cast<float>(kAscii[cp - 32]) / 100.0f : cp < 32 ? 0.0f : kWide;
}

// Adds the advances of s[from, to) to `em`, in text order: the sum textWidth makes of the whole,
// so a line measured piece by piece breaks exactly where the whole would be measured to.
float addEm(std::string_view s, size_t from, size_t to, float em) {
    for (size_t i = from; i < to;) {
        uint32_t cp = 0;
        i += codePoint(s, i, cp);
        em += charEm(cp);
    }
    return em;
}

// Pushes a line, broken between syllables where it is wider than the box (Korean has few
// spaces): each piece the longest head that fits, at least one character. The page wraps each
// line it is handed the same way, so a long word breaks here as it is drawn.
void pushBroken(const std::string& line, float fontSize, float w, std::vector<std::string>& lines) {
    size_t from = 0;
    uint32_t cp = 0;
    while (from < line.size()) {
        const size_t first = from + codePoint(line, from, cp);
        if (first >= line.size()) break;  // one character left: it stays, however wide
        float em = 0;
        size_t fits = from, at = from;
        bool over = false;
        while (at < line.size()) {
            const size_t n = codePoint(line, at, cp);
            em += charEm(cp);
            if (em * fontSize > w) {
                over = true;
                break;
            }
            at += n;
            fits = at;
        }
        if (!over) break;
        if (fits == from) fits = first;
        lines.push_back(line.substr(from, fits - from));
        from = fits;
    }
    lines.push_back(line.substr(from));
}

// Breaks one paragraph at spaces, then between syllables. Every character is measured a bounded
// number of times, so the cost grows with the paragraph's length, however long its runs are.
void wrapParagraph(std::string_view para, float fontSize, float w, std::vector<std::string>& lines) {
    std::string line;
    float lineEm = 0;
    for (size_t i = 0; i < para.size();) {
        // The next run of non-space or of space, as the page's wrap splits a paragraph.
        const bool space = isSpace(static_cast<unsigned char>(para[i]));
        size_t j = i;
        while (j < para.size() && isSpace(static_cast<unsigned char>(para[j])) == space) ++j;
        const std::string_view word = para.substr(i, j - i);
        i = j;
        const float nextEm = addEm(word, 0, word.size(), lineEm);
        if (nextEm * fontSize <= w || line.empty()) {
            line += word;
            lineEm = nextEm;
            continue;
        }
        pushBroken(trimmed(line, false, true), fontSize, w, lines);
        line = trimmed(std::string(word), true, false);
        lineEm = addEm(line, 0, line.size(), 0);
    }
    pushBroken(line, fontSize, w, lines);
}

}  // namespace

float textWidth(const std::string& s, float fontSize) { return addEm(s, 0, s.size(), 0) * fontSize; }

std::vector<std::string> wrapText(const std::string& text, float fontSize, float width) {
    std::vector<std::string> lines;
    const std::string_view all(text);
    size_t start = 0;
    while (true) {
        const size_t nl = all.find('\n', start);
        const std::string_view para =
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (width <= 0)
            lines.emplace_back(para);
        else
            wrapParagraph(para, fontSize, std::max(width, fontSize), lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

StageRect textExtent(const std::string& text, float fontSize, const std::string& align, const StageRect& r) {
    std::vector<std::string> lines = wrapText(text, fontSize, r.w);
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, textWidth(l, fontSize));
    StageRect e = r;
    e.w = w;
    // The first line's middle sits half the block's spacing above the centre; glyphs reach
    // half a font size above and below their line's middle.
    e.h = (static_cast<float>(lines.size()) - 1) * fontSize * kLineHeight + fontSize;
    // The box shrinks to the widest line, so its centre moves to keep the aligned edge in place;
    // other values of `align` keep the centre.
    if (align == "left") e.cx = r.left() + w / 2;
    if (align == "right") e.cx = r.right() - w / 2;
    return e;
}

}  // namespace zt
