#pragma once
// A test world whose first scene holds the play state and the sound player with the sounds the
// station course plays; the scene under test is loaded after that scene's first frame.
#include <string>
#include <utility>
#include <vector>

#include "shell/load_manager.h"
#include "tests/support/world.h"

namespace zt::test {

inline std::string shellScene() {
    std::string sounds;
    for (const char* s : {"Title Bgm", "Click", "Paper", "Lock", "Rabbit", "Panda", "Elephant", "Tiger", "Gorila",
                          "Giraffe", "Aligator"})
        sounds += std::string(sounds.empty() ? "" : ",") + R"({"name": ")" + s +
                  R"(", "components": [{"type": "AudioSource", "clip": "Sound/x"}]})";
    return R"({"objects": [
        {"name": "LoadManager", "components": [{"type": "LoadManager"}, {"type": "GpsCalc"}]},
        {"name": "SoundManager", "components": [{"type": "SoundManager"}], "children": [)" +
           sounds + "]}]}";
}

struct CourseWorld : World {
    // Opens the shell scene and the given scenes, runs the shell's first frame, then loads the
    // first of the given scenes (when there is one).
    void openCourse(std::vector<std::pair<std::string, std::string>> scenes) {
        std::string first = scenes.empty() ? "" : scenes.front().first;
        scenes.insert(scenes.begin(), {"shell", shellScene()});
        open(scenes);
        frames(1);
        if (!first.empty()) load(first);
    }
    void load(const std::string& name) {
        engine->loadScene(name);
        engine->flushPendingLoad();
    }
    LoadManager& play() { return *LoadManager::Ins(); }
    bool shown(const std::string& path) {
        SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    // A control named `name` (a scene object made for the call), as a button would pass it.
    SceneObject* control(const std::string& name) {
        SceneObject* o = find("Controls/" + name);
        if (!o) {
            SceneObject* root = find("Controls");
            if (!root) root = engine->createObject("Controls");
            o = engine->createObject(name, root);
        }
        return o;
    }
    size_t count(Event kind, const std::string& text) const {
        size_t n = 0;
        for (auto& e : journal(kind)) n += e == text;
        return n;
    }
};

}  // namespace zt::test
