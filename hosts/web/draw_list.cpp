#include "hosts/web/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hosts/web/bridge.h"

namespace zt {
namespace {

constexpr float kStageW = 720, kStageH = 1280;
constexpr float kEdge = 3;  // anti-aliased edges and strokes reach this far out
// Changed places are repainted apart, each clipped to its rectangle, unless joining two costs
// fewer pixels than a part of its own costs the page (a pass over the calls that touch it), as
// a share of the stage; and past this many parts, the two whose union adds least are joined.
// One union of things far apart would repaint the stage between them; many small parts cost
// more calls than they save pixels (mission 4's falling buttons and stones: about six parts, a
// quarter of the stage, where one union held 39 %).
constexpr float kPartArea = kStageW * kStageH * 0.02f;
constexpr size_t kMostRects = 8;
constexpr float kMostShare = 0.55f;  // changes over more of the stage than this: all of it
// Pictures smaller than this are not asked whether they hide what lies under them: they could
// hide little.
constexpr float kCoverArea = kStageW * kStageH / 16;
constexpr float kCoverInset = 2;  // a picture's edge pixels may be only partly painted
constexpr uint64_t kBasis = 0xcbf29ce484222325ull;

// The rectangle around a box of half extents (hw, hh) turned by `rot` degrees about its centre.
DrawList::Box turned(float cx, float cy, float hw, float hh, float rot) {
    if (rot != 0) {
        float a = rot * 3.14159265f / 180.0f, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        float w2 = hw * c + hh * s, h2 = hw * s + hh * c;
        hw = w2, hh = h2;
    }
    return {cx - hw - kEdge, cy - hh - kEdge, cx + hw + kEdge, cy + hh + kEdge};
}

DrawList::Box unite(const DrawList::Box& a, const DrawList::Box& b) {
    return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}
// What two boxes share: empty (see `isEmpty`) when they do not overlap.
DrawList::Box overlap(const DrawList::Box& a, const DrawList::Box& b) {
    return {std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}
bool isEmpty(const DrawList::Box& b) { return b.l >= b.r || b.t >= b.b; }

}  // namespace

uint64_t DrawList::mix(uint64_t h, const void* p, size_t n) {
    // FNV-1a, 64 bits: quick, and a collision only leaves a frame undrawn.
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    return h;
}

uint64_t DrawList::mixText(uint64_t h, const char* s) { return s ? mix(h, s, std::strlen(s) + 1) : mix(h, "", 1); }

void DrawList::begin(int cameraBehind) {
    calls_.clear();
    behind_ = cameraBehind;
    hash_ = mix(kBasis, &behind_, sizeof behind_);
}

void DrawList::add(Op op, int flag, const float* f, int nf, const char* a, const char* b, const char* c) {
    Call& k = calls_.emplace_back();
    k.op = op;
    k.flag = flag;
    std::memcpy(k.f, f, sizeof(float) * static_cast<size_t>(nf));
    k.s[0] = a, k.s[1] = b, k.s[2] = c;
    k.boxed = false;
    uint64_t h = mix(kBasis, &op, sizeof op);
    h = mix(h, &flag, sizeof flag);
    h = mix(h, f, sizeof(float) * static_cast<size_t>(nf));
    h = mixText(mixText(mixText(h, a), b), c);
    k.print = h;
    hash_ = mix(hash_, &h, sizeof h);
}

void DrawList::image(float cx, float cy, float w, float h, float rot, const char* sprite, const char* color, float fill,
                     float alpha) {
    const float f[] = {cx, cy, w, h, rot, fill, alpha};
    add(Op::Image, 0, f, 7, sprite, color, nullptr);
}
void DrawList::slice(float cx, float cy, float w, float h, float rot, const char* sprite, const char* color, float ox,
                     float oy, float sx, float sy) {
    const float f[] = {cx, cy, w, h, rot, ox, oy, sx, sy};
    add(Op::Slice, 0, f, 9, sprite, color, nullptr);
}
void DrawList::text(float cx, float cy, float w, float h, float rot, const char* text, float size, const char* color,
                    const char* align, float alpha) {
    const float f[] = {cx, cy, w, h, rot, size, alpha};
    add(Op::Text, 0, f, 7, text, color, align);
}
void DrawList::field(float cx, float cy, float w, float h, const char* text, int placeholder, float alpha) {
    const float f[] = {cx, cy, w, h, alpha};
    add(Op::Field, placeholder, f, 5, text, nullptr, nullptr);
}
void DrawList::slider(float cx, float cy, float w, float h, float t, float alpha) {
    const float f[] = {cx, cy, w, h, t, alpha};
    add(Op::Slider, 0, f, 6, nullptr, nullptr, nullptr);
}
void DrawList::clip(int push, float cx, float cy, float w, float h) {
    const float f[] = {cx, cy, w, h};
    add(Op::Clip, push, f, 4, nullptr, nullptr, nullptr);
}

// Where a call can put paint: its rectangle, turned, with its strokes; a text's lines as the
// page wraps them (a text without a rectangle runs across the stage).
DrawList::Box DrawList::boxOf(const Call& k) const {
    const float* f = k.f;
    switch (k.op) {
        case Op::Image:
        case Op::Slice: return turned(f[0], f[1], f[2] / 2, f[3] / 2, f[4]);
        case Op::Field: return turned(f[0], f[1], f[2] / 2, f[3] / 2, 0);
        case Op::Slider: return turned(f[0], f[1], f[2] / 2 + f[3], f[3], 0);
        case Op::Clip: return {0, 0, kStageW, kStageH};
        case Op::Text: {
            float w = f[2], size = f[5];
            int lines = zt_js_text_lines(k.s[0], size, w);
            float hw = w > 0 ? std::max(w, size) / 2 + size : kStageW;
            float hh = static_cast<float>(lines) * size * 1.25f / 2 + size * 0.5f;
            return turned(f[0], f[1], hw, hh, f[4]);
        }
    }
    return {0, 0, kStageW, kStageH};
}

const DrawList::Box& DrawList::boxed(Call& k) const {
    if (!k.boxed) k.box = boxOf(k), k.boxed = true;
    return k.box;
}

// The part of the stage a picture surely paints opaque: an upright, whole, unfaded picture, of
// a plain colour or of a picture whose opaque part the page knows, less its edge pixels (but
// to the stage's edge when it reaches it).
bool DrawList::opaqueBox(const Call& k, Box& out) const {
    if (k.op != Op::Image) return false;
    const float* f = k.f;  // cx, cy, w, h, rot, fill, alpha
    if (f[4] != 0 || f[5] < 1 || f[6] < 1 || f[2] * f[3] < kCoverArea) return false;
    const char* sprite = k.s[0];
    const char* colour = k.s[1] ? k.s[1] : "";
    size_t n = std::strlen(colour);
    bool rgb = n == 7 && colour[0] == '#' && std::strspn(colour + 1, "0123456789abcdefABCDEF") == 6;
    float part[4] = {0, 0, 1, 1};
    if (!sprite || !*sprite) {
        if (!rgb) return false;
    } else if ((n != 0 && !rgb) || zt_js_opaque(sprite, part) == 0) {
        return false;
    }
    float l = f[0] - f[2] / 2, t = f[1] - f[3] / 2;
    out = {l + part[0] * f[2], t + part[1] * f[3], l + part[2] * f[2], t + part[3] * f[3]};
    out.l = out.l <= 0 ? 0 : out.l + kCoverInset;
    out.t = out.t <= 0 ? 0 : out.t + kCoverInset;
    out.r = out.r >= kStageW ? kStageW : out.r - kCoverInset;
    out.b = out.b >= kStageH ? kStageH : out.b - kCoverInset;
    return out.l < out.r && out.t < out.b;
}

// Drops the calls that an opaque picture drawn later hides wholly (outside any clip, which could
// cut the picture); what is hidden only in part, or under a see-through picture, stays.
void DrawList::dropHidden(bool force) {
    covers_.clear();
    coverAt_.clear();
    kept_.clear();
    int depth = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& k = calls_[i];
        Box c;
        if (k.op == Op::Clip)
            depth += k.flag ? 1 : -1;
        else if (depth == 0 && opaqueBox(k, c))
            covers_.push_back(c), coverAt_.push_back(i);
    }
    if (covers_.empty()) {
        seen_.clear();
        return;
    }
    const Box stage{0, 0, kStageW, kStageH};
    size_t kept = 0;
    hash_ = mix(kBasis, &behind_, sizeof behind_);
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call& k = calls_[i];
        if (!force && i < seen_.size() && seen_[i].print == k.print) k.box = seen_[i].box, k.boxed = true;
        bool hidden = false;
        if (k.op != Op::Clip && i < coverAt_.back()) {
            const Box& b = boxed(k);
            Box on{std::max(b.l, stage.l), std::max(b.t, stage.t), std::min(b.r, stage.r), std::min(b.b, stage.b)};
            for (size_t c = covers_.size(); c-- > 0 && coverAt_[c] > i && !hidden;)
                hidden = on.l < on.r && on.t < on.b && covers_[c].holds(on);
        }
        // Boxes of this frame's calls, for the next (a call past the last picture has none yet).
        if (i < seen_.size())
            seen_[i] = {k.boxed ? k.print : 0, k.box};
        else
            seen_.push_back({k.boxed ? k.print : 0, k.box});
        if (hidden) continue;
        // Where the covers stay in the list, for the parts of a partial repaint they hold.
        for (size_t c = 0; c < coverAt_.size(); ++c)
            if (coverAt_[c] == i) kept_.push_back({covers_[c], kept});
        hash_ = mix(hash_, &k.print, sizeof k.print);
        if (kept != i) calls_[kept] = k;
        ++kept;
    }
    seen_.resize(calls_.size());
    calls_.resize(kept);
}

void DrawList::send(const Call& k) const {
    const float* f = k.f;
    switch (k.op) {
        case Op::Image: zt_js_image(f[0], f[1], f[2], f[3], f[4], k.s[0], k.s[1], f[5], f[6]); break;
        case Op::Slice: zt_js_slice(f[0], f[1], f[2], f[3], f[4], k.s[0], k.s[1], f[5], f[6], f[7], f[8]); break;
        case Op::Text: zt_js_text(f[0], f[1], f[2], f[3], f[4], k.s[0], f[5], k.s[1], k.s[2], f[6]); break;
        case Op::Field: zt_js_field(f[0], f[1], f[2], f[3], k.s[0], k.flag, f[4]); break;
        case Op::Slider: zt_js_slider(f[0], f[1], f[2], f[3], f[4], f[5]); break;
        case Op::Clip: zt_js_clip(k.flag, f[0], f[1], f[2], f[3]); break;
    }
}

// Joins changed places while a union costs fewer pixels than two parts would, or while there are
// too many; false when they are too large for a partial repaint to pay.
bool DrawList::mergeDirty() {
    auto added = [](const Box& a, const Box& b) {
        Box both = overlap(a, b);
        float shared = isEmpty(both) ? 0 : both.area();
        return unite(a, b).area() - a.area() - b.area() + shared;
    };
    while (dirty_.size() > 1) {
        size_t bi = 0, bj = 1;
        float least = added(dirty_[0], dirty_[1]);
        for (size_t i = 0; i < dirty_.size(); ++i)
            for (size_t j = i + 1; j < dirty_.size(); ++j)
                if (float more = added(dirty_[i], dirty_[j]); more < least) least = more, bi = i, bj = j;
        if (least > kPartArea && dirty_.size() <= kMostRects) break;
        dirty_[bi] = unite(dirty_[bi], dirty_[bj]);
        dirty_[bj] = dirty_.back();
        dirty_.pop_back();
    }
    // On the stage only; a place wholly off it (a thing falling out of sight) needs no part.
    float area = 0;
    size_t kept = 0;
    for (const Box& b : dirty_) {
        Box on = overlap(b, {0, 0, kStageW, kStageH});
        if (isEmpty(on)) continue;
        dirty_[kept++] = on;
        area += on.area();
    }
    dirty_.resize(kept);
    return area <= kMostShare * kStageW * kStageH;
}

int DrawList::finish(bool force) {
    if (!force && anySent_ && hash_ == seenHash_) return 0;
    seenHash_ = hash_;
    dropHidden(force);
    if (!force && anySent_ && hash_ == sent_) return 0;
    // The calls that differ from those the canvas shows, and where they and their old selves lie.
    bool whole = force || !anySent_ || behind_ != lastBehind_ || last_.size() != calls_.size();
    dirty_.clear();
    next_.clear();
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call& k = calls_[i];
        bool same = !whole && last_[i].print == k.print;
        if (!same && k.op == Op::Clip) whole = true;
        Box box = same ? last_[i].box : boxed(k);
        next_.push_back({k.print, box});
        if (same || whole) continue;
        // A thing that moved a little: the place it left and the one it took, as one.
        if (last_[i].box.meets(box))
            dirty_.push_back(unite(last_[i].box, box));
        else
            dirty_.push_back(last_[i].box), dirty_.push_back(box);
    }
    if (!whole && !mergeDirty()) whole = true;
    sent_ = hash_;
    anySent_ = true;
    lastBehind_ = behind_;
    std::swap(last_, next_);
    // What changed lies wholly off the stage (things far out of sight): nothing to repaint. Sent
    // without parts, the frame would read as a whole one with nothing in it.
    if (!whole && dirty_.empty()) return 0;
    if (whole) {
        zt_js_begin(behind_);
        for (const Call& k : calls_) send(k);
        zt_js_end();
        return 2;
    }
    // Each changed place is repainted on its own, clipped to its rectangle (one rectangle clips
    // cheaply, a clip of several costs the page's drawing on every pixel), by the calls touching it.
    for (const Box& b : dirty_) zt_js_dirty(b.l, b.t, b.r - b.l, b.b - b.t);
    zt_js_begin(behind_);
    // Within a part that an opaque picture covers wholly, nothing drawn before it shows (covers
    // lie outside any clip, so the clips before one close before it).
    for (size_t r = 0; r < dirty_.size(); ++r) {
        size_t from = 0;
        bool covered = false;
        for (const Cover& c : kept_)
            if (c.box.holds(dirty_[r])) from = std::max(from, c.at), covered = true;
        zt_js_part(static_cast<int>(r), covered ? 0 : 1);
        for (size_t i = from; i < calls_.size(); ++i) {
            const Call& k = calls_[i];
            if (k.op == Op::Clip || last_[i].box.meets(dirty_[r])) send(k);
        }
    }
    zt_js_end();
    return 1;
}

}  // namespace zt
