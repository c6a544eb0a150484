#pragma once
// Built-in parts other than the UI controls: audio, animation, cameras, renderers, physics.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/behaviour.h"

namespace zt {

// Plays one clip; its sound name is the name of the object that carries it.
class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    std::string clip;  // resource path of the sound
    bool loop = false;
    float volume = 1;
    void Play();  // from the start
    void Stop();
    bool isPlaying() const { return playing_; }
    static void describe(ClassInfo<AudioSource>& c);

private:
    bool playing_ = false;
};

// An animation state machine reduced to what the game drives: named boolean and trigger
// parameters, and animation events that call an operation of a behaviour on the same object
// some time after a parameter is set.
class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    struct Event {
        std::string param;  // fires when this parameter is triggered or set true
        float after = 0;    // seconds
        std::string call;   // "Class.Operation" on this object
        static void describe(ClassInfo<Event>& c);
    };
    // How a parameter shows on a flat picture of the animal: a motion ("hop", "sway", "shake",
    // "dig", "grow", "fly", "lie") played for `seconds` after a trigger, or held while a
    // boolean parameter is true (see platform/ar/pose.h).
    struct Pose {
        std::string param;
        std::string motion;
        float seconds = 1;
        static void describe(ClassInfo<Pose>& c);
    };
    std::vector<Event> events;
    std::vector<Pose> poses;
    std::string state = "Idle";  // shown by hosts; the last parameter set

    void SetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    int triggerCount(const std::string& name) const;
    // The engine time at which a parameter was last triggered or set true; negative when never.
    double setAt(const std::string& name) const;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<Animator>& c);

private:
    void fire(const std::string& name);
    std::unordered_map<std::string, double> setAt_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, int> triggers_;
};

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    bool orthographic = true;
    float orthographicSize = 640;  // half the view height in world units
    float fieldOfView = 60;
    bool main = true;
    static void describe(ClassInfo<Camera>& c);
};

// Draws a picture in the world (2D sprite or a textured quad), with a material's texture offset
// and scale, so a tile can show its slice of a picture.
class Renderer : public Component {
public:
    static constexpr const char* kTypeName = "Renderer";
    std::string sprite;
    std::string color = "#ffffff";
    int sortingOrder = 0;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    static void describe(ClassInfo<Renderer>& c);
};

// A box in the object's plane; a trigger reports contacts, it never pushes.
class Collider2D : public Component {
public:
    static constexpr const char* kTypeName = "Collider2D";
    Vec2 size{100, 100};
    Vec2 offset{0, 0};
    bool isTrigger = true;
    bool contains(Vec2 world) const;
    bool overlaps(const Collider2D& o) const;
    void bounds(Vec2& min, Vec2& max) const;
    static void describe(ClassInfo<Collider2D>& c);
};

class Body2D : public Component {
public:
    static constexpr const char* kTypeName = "Body2D";
    bool isKinematic = true;  // kinematic bodies move only when the game moves them
    float gravityScale = 1;
    Vec2 velocity;
    static void describe(ClassInfo<Body2D>& c);
};

// A box that receives pointer presses (the object's behaviours get onPointerDown).
class Collider3D : public Component {
public:
    static constexpr const char* kTypeName = "Collider3D";
    Vec3 size{1, 1, 1};
    bool contains(Vec3 world) const;
    static void describe(ClassInfo<Collider3D>& c);
};

}  // namespace zt
