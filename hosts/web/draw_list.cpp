#include "hosts/web/draw_list.h"

#include <cstring>

#include "hosts/web/bridge.h"

namespace zt {

void DrawList::mix(const void* p, size_t n) {
    // FNV-1a, 64 bits: quick, and a collision only skips a frame.
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ b[i]) * 0x100000001b3ull;
}

void DrawList::mixText(const char* s) {
    if (s)
        mix(s, std::strlen(s) + 1);
    else
        mix("", 1);
}

void DrawList::begin(int cameraBehind) {
    calls_.clear();
    behind_ = cameraBehind;
    hash_ = 0xcbf29ce484222325ull;
    mix(&behind_, sizeof behind_);
}

DrawList::Call& DrawList::add(Op op, int flag, const float* f, int nf, const char* a, const char* b, const char* c) {
    Call& k = calls_.emplace_back();
    k.op = op;
    k.flag = flag;
    std::memcpy(k.f, f, sizeof(float) * static_cast<size_t>(nf));
    k.s[0] = a, k.s[1] = b, k.s[2] = c;
    mix(&op, sizeof op);
    mix(&flag, sizeof flag);
    mix(f, sizeof(float) * static_cast<size_t>(nf));
    mixText(a), mixText(b), mixText(c);
    return k;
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

bool DrawList::finish(bool force) {
    if (!force && anySent_ && hash_ == sent_) return false;
    sent_ = hash_;
    anySent_ = true;
    zt_js_begin(behind_);
    for (const Call& k : calls_) {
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
    zt_js_end();
    return true;
}

}  // namespace zt
