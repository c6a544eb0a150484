#pragma once
// How an animator's parameters show on a flat picture: each pose of an Animator names a motion
// that moves, turns or scales the picture it animates. A trigger plays its motion once over the
// pose's seconds; a boolean parameter holds its motion while it is true ("lie" for sleeping,
// "fly" for flying). Hosts draw the picture with the offset that `poseNow` gives.
#include <string>

namespace zt {

class Animator;

struct PoseOffset {
    float dx = 0, dy = 0;  // centimetres in the picture's plane, y up
    float turn = 0;        // degrees, clockwise on screen
    float scale = 1;
    float alpha = 1;
    bool operator==(const PoseOffset&) const = default;
};

bool isPoseMotion(const std::string& motion);
std::string poseMotionNames();  // for messages: "hop, sway, ..."

// The offset of a motion `t` of the way through (0 … 1); a held motion ignores `t` but for its
// gentle bobbing.
PoseOffset motionAt(const std::string& motion, float t);

// What the animator's poses add up to at engine time `now`: every pose whose trigger fired
// less than its seconds ago, or whose boolean is true.
PoseOffset poseNow(const Animator& a, double now);

}  // namespace zt
