#pragma once
// A frame's drawing as a list of the page's drawing calls (bridge.h), kept so that a frame costs
// the page only what changed: each call is fingerprinted, and the list goes to the page only when
// it differs from the last one sent, or the page asks to draw again (a picture arrived, the
// canvas changed size). When only some calls changed,
// the page repaints just the rectangles they covered, before and after (a few, kept apart where
// the changes lie apart), each on its own with every call that touches it, from the last opaque
// picture that covers it. A call that a later opaque picture hides wholly is not drawn at all (a
// screen left running under a full-screen board).
#include <cstddef>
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
    // Sends the list to the page when it differs from the last one sent, or `force` (then whole).
    // Returns 0 when nothing was sent, 1 for the parts that changed, 2 for the whole stage.
    int finish(bool force);

    // A stage rectangle, left, top, right, bottom.
    struct Box {
        float l, t, r, b;
        bool meets(const Box& o) const { return l <= o.r && o.l <= r && t <= o.b && o.t <= b; }
        float area() const { return (r - l) * (b - t); }
        bool holds(const Box& o) const { return l <= o.l && t <= o.t && o.r <= r && o.b <= b; }
    };

private:
    enum class Op : uint8_t { Image, Slice, Text, Field, Slider, Clip };
    struct Call {
        Op op;
        int flag;  // placeholder, clip push
        float f[11];
        const char* s[3];  // owned by the scene's objects, alive until the frame ends
        uint64_t print;    // the call's fingerprint
        Box box;           // where it can put paint, when `boxed`
        bool boxed;
    };
    struct Drawn {
        uint64_t print;
        Box box;
    };
    static uint64_t mix(uint64_t h, const void* p, size_t n);
    static uint64_t mixText(uint64_t h, const char* s);
    void add(Op op, int flag, const float* f, int nf, const char* a, const char* b, const char* c);
    Box boxOf(const Call& k) const;
    const Box& boxed(Call& k) const;
    bool opaqueBox(const Call& k, Box& out) const;
    void dropHidden(bool force);
    void send(const Call& k) const;
    bool mergeDirty();

    std::vector<Call> calls_;
    std::vector<Drawn> seen_;  // every call of the last frame, hidden ones too, with its box
    std::vector<Box> covers_;  // this frame's opaque parts, by the call that paints them
    std::vector<size_t> coverAt_;
    struct Cover {
        Box box;
        size_t at;  // its place among the calls kept
    };
    std::vector<Cover> kept_;         // the covers still in the list
    std::vector<Drawn> last_, next_;  // what the canvas shows, what this frame would draw
    std::vector<Box> dirty_;
    int behind_ = 0, lastBehind_ = -1;
    uint64_t hash_ = 0, sent_ = 0, seenHash_ = 0;  // seenHash_: of every call, hidden ones too
    bool anySent_ = false;
};

}  // namespace zt
