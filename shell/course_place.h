#pragma once
// The visitor's place on the station course, kept in the preference store so that a reload or a
// kill in the middle of a station brings them back to it: the course chosen, the scene they were
// in (its guidance, its stage, its AR encounter, or the map), the step reached inside a stage,
// and the time played on the course until its finale. The play state follows the scenes every
// frame (it outlives them); the title, at its first frame, takes the visitor back.
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace zt {

class LoadManager;

class CoursePlace {
public:
    // The place a scene stands for: itself for the stations' scenes and the map, the map for its
    // side screens (the QR scene, the location display); empty when the scene is off the course.
    static std::string_view placeOf(std::string_view scene);
    // Called by the play state every frame.
    void follow(Engine& e, LoadManager& lm);
    // The course's finale is reached: the time so far is saved and its clock stops for good.
    void finish(Engine& e);
    // The game is quit on purpose: the time so far is saved and the place forgotten.
    void leave(Engine& e);
    // At the title's first frame: back to the saved place with its course, when there is one.
    static bool resume(Engine& e, LoadManager& lm);

    // A step reached inside the current scene (a stage's name for it), taken up again when the
    // visitor comes back to this scene after a reload; the step saved for `scene`, or empty.
    static void keepStep(Engine& e, std::string_view step);
    static std::string stepToResume(const Engine& e, std::string_view scene);

    // The course's time is saved this often while it runs, and at every scene change.
    static constexpr double kSaveEvery = 10.0;

private:
    void saveTime(Engine& e);
    uint32_t seenChanges_ = 0;
    bool followed_ = false;
    int course_ = -1;  // the course number last written
    double unsaved_ = 0;
};

}  // namespace zt
