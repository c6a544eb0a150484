#pragma once
// A drawn figure in parts (an animal of an AR encounter): named parts, each a picture turning,
// moving and stretching about its pivot, each part hung on a parent part; timed clips of
// keyframes move them. One clip loops while nothing else plays (breathing, blinking, an ear);
// the object's Animator parameters start the others: a trigger plays its clip once, a boolean
// holds its clip while it is true (lying asleep) and lets it go when it turns false. A clip
// fades in and out over a moment, so every change is a tween, never a jump.
//
// Each part is a child object of the rig's object, named after the part, with a Renderer for its
// picture: scenarios, the layout check and every host see the parts. The rig writes their
// placement every frame (centimetres around the rig's object, y up, the feet at 0), which the AR
// view projects like any other content. Nothing here differs between animals: what a figure is
// and how it moves is its data (content/rigs.json, written into the scene by the generator).
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/parts.h"
#include "platform/engine/reflect.h"

namespace zt {

struct RigPart {
    std::string name;
    std::string parent;  // empty: hung on the whole figure
    Vec2 pivot;          // the point it turns and stretches about, at rest
    Vec2 centre, size;   // its picture's rectangle at rest
    bool shown = true;   // at rest; the "show" channel changes it
    static void describe(ClassInfo<RigPart>& c);
};

// One channel of one part through a clip: keys of [seconds, value], eased between.
// Channels: "x", "y" (centimetres), "turn" (degrees, clockwise on screen), "sx", "sy" (scale),
// "alpha", "show" (0 or 1, switched, not eased). The part "Root" is the whole figure (x, y,
// turn, sx, sy about its feet).
struct RigTrack {
    std::string part, channel;
    std::vector<Vec2> keys;
    static void describe(ClassInfo<RigTrack>& c);
};

struct RigClip {
    std::string name;
    float seconds = 1;
    float loopFrom = 0;  // a clip held by a boolean loops from here to its end
    std::vector<RigTrack> tracks;
    static void describe(ClassInfo<RigClip>& c);
};

// Which Animator parameter plays which clip: a trigger once, a boolean while it is true.
struct RigPlay {
    std::string param, clip;
    bool held = false;
    static void describe(ClassInfo<RigPlay>& c);
};

// Where a part's picture lands this frame, in the rig object's plane (centimetres, y up).
struct RigPlacement {
    Vec2 centre, size;
    float rot = 0;  // degrees, clockwise on screen
    float alpha = 1;
    bool mirrored = false;
};

class Rig : public Behaviour {
public:
    static constexpr const char* kTypeName = "Rig";
    std::vector<RigPart> parts;  // back to front, each after its parent
    std::vector<RigClip> clips;
    std::vector<RigPlay> plays;
    std::string idle;  // the clip that loops while nothing else plays
    std::string head;  // the part whose rectangle is the face, kept clear of the screen's texts
    Ref<Animator> animator;

    void awake() override;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<Rig>& c);

    // Turn to face left or right, stepping a little that way (the encounter's ◀ ▶).
    void FaceLeft();
    void FaceRight();

    // The placement of one of this rig's part objects; null for any other object.
    const RigPlacement* placement(const SceneObject& part) const;
    // How far the whole figure stands off its place now (hops, dips, steps), centimetres.
    Vec2 offset() const { return offset_; }
    SceneObject* headObject() const;
    float facing() const { return facing_; }
    // Poses the parts for the engine time `now` (update() does it every frame).
    void pose(double now);

private:
    struct Channels {
        float x = 0, y = 0, turn = 0, sx = 1, sy = 1, alpha = 1, show = 1;
        float* get(int channel);
    };
    struct Held {
        bool on = false;
        double since = -1, offAt = -1;
        float lastT = 0;
    };
    void apply(const RigClip& clip, float t, float weight, std::vector<Channels>& into) const;
    void face(float towards);
    int partIndex(const std::string& name) const;  // -1 none, -2 the root

    std::vector<Ref<SceneObject>> objects_;
    std::vector<Renderer*> renderers_;
    std::vector<RigPlacement> placed_;
    std::vector<Channels> channels_;  // one per part, then the root
    std::vector<int> parentOf_;
    std::vector<Held> held_;
    std::vector<int> playClip_;  // each play's clip
    // Each clip's tracks resolved: part index (the root last), channel number.
    std::vector<std::vector<std::pair<int, int>>> resolved_;
    int idleClip_ = -1;
    Vec2 offset_;
    float facing_ = 1, faceFrom_ = 1, faceTo_ = 1, stepFrom_ = 0, stepTo_ = 0, step_ = 0;
    double faceAt_ = -1;
    bool built_ = false;
};

}  // namespace zt
