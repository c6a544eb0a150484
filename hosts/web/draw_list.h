#pragma once
// A frame's drawing as a list of the page's drawing calls (bridge.h), kept so that a frame that
// would draw exactly what the last one drew costs the page nothing: the list is fingerprinted,
// and sent to the page only when it differs or the page asks to draw again (a picture arrived,
// the canvas changed size, a live camera picture is behind the stage).
#include <cstdint>
#include <vector>

namespace zt {

class DrawList {
public:
    void begin(int cameraBehind);
    void image(float cx, float cy, float w, float h, float rot, const char* sprite, const char* color, float fill,
               float alpha);
    void slice(float cx, float cy, float w, float h, float rot, const char* sprite, const char* color, float ox,
               float oy, float sx, float sy);
    void text(float cx, float cy, float w, float h, float rot, const char* text, float size, const char* color,
              const char* align, float alpha);
    void field(float cx, float cy, float w, float h, const char* text, int placeholder, float alpha);
    void slider(float cx, float cy, float w, float h, float t, float alpha);
    void clip(int push, float cx, float cy, float w, float h);
    // Sends the list to the page when it differs from the last one sent, or `force`. True when sent.
    bool finish(bool force);
    uint64_t fingerprint() const { return hash_; }

private:
    enum class Op : uint8_t { Image, Slice, Text, Field, Slider, Clip };
    struct Call {
        Op op;
        int flag;  // placeholder, clip push
        float f[11];
        const char* s[3];  // owned by the scene's objects, alive until the frame ends
    };
    void mix(const void* p, size_t n);
    void mixText(const char* s);
    Call& add(Op op, int flag, const float* f, int nf, const char* a, const char* b, const char* c);

    std::vector<Call> calls_;
    int behind_ = 0;
    uint64_t hash_ = 0, sent_ = 0;
    bool anySent_ = false;
};

}  // namespace zt
