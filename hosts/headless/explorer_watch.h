#pragma once
// What the explorer sees after a step and the promises it checks (docs/explorer.md). A watch is
// fed every scenario line as it runs; the same watch replays a shrunk scenario, so a violation
// found while exploring is judged the same way when its minimal scenario is played back.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zt {

class Engine;
class SceneObject;
class ScenarioSession;

// A control a finger can press now, named as a scenario names it.
struct Reachable {
    SceneObject* object;
    std::string name;
    bool input;  // an input field (typed into), else a button
};

// The player's view of the current frame.
struct View {
    std::string scene;
    std::vector<Reachable> reachable;  // in drawing order
    // World objects a finger can touch (an active, enabled collider the scenario can name): the
    // animals, the puzzle's tiles, the falling buttons.
    std::vector<std::string> touchable;
    std::vector<const SceneObject*> shown;  // every shown picture, text and control, sorted
};
View look(Engine& e);
// Scenes whose point is to choose where to go (the title, the mode and course choices, the
// stage map): leaving them is all there is to do.
bool isHub(const Engine& e, const std::string& scene);

// What the explorer has learned about controls, by scene: pressing it left the scene, or changed
// nothing the player can see or keep.
struct Knowledge {
    std::set<std::string> exits;
    std::map<std::string, bool> futile;
    static std::string key(const std::string& scene, const std::string& control) { return scene + "\t" + control; }
    // The `#=` lines for what is known of the controls and world objects of a view.
    std::vector<std::string> describe(const View& v) const;
    // Reads one `#=` line; false when the line is not one.
    bool read(const std::string& line);
};

struct Violation {
    Violation(std::string sig, std::string msg, std::vector<std::string> prf = {}, std::vector<std::string> lrn = {})
        : signature(std::move(sig)), message(std::move(msg)), proof(std::move(prf)), learned(std::move(lrn)) {}
    std::string signature;  // kind and subject, e.g. "dead end: Mission Mode"
    std::string message;
    std::vector<std::string> proof;  // scenario lines that fail on the fault (may be empty)
    // What the explorer had learned that the judgement rests on, as comment lines a check of
    // the scenario reads back: `#= leaves "SCENE" "CONTROL"`, `#= nothing "SCENE" "CONTROL"`.
    std::vector<std::string> learned;
};

class Watch {
public:
    explicit Watch(Knowledge& knowledge) : know_(knowledge) {}
    // Called after each scenario line has run (`line` is what ran).
    std::optional<Violation> after(ScenarioSession& s, const std::string& line);
    // Called after every frame a line runs: while a scene seems stuck, a way on that shows only
    // between the explorer's lines (mission 5's scan button, shown while the player walks)
    // counts as well.
    void frame(Engine& e);
    // While a dead end or an empty screen is suspected, the explorer tries every way on first.
    // The explorer found a way out after all: the hold starts counting again.
    void excuse() { heldSince_ = -1; }
    bool suspicious() const { return deadSince_ >= 0 || emptySince_ >= 0 || buriedSince_ >= 0; }
    // Scenes entered and distinct states (scene, reachable controls, progress) seen.
    const std::set<std::string>& scenes() const { return scenes_; }
    size_t states() const { return states_.size(); }

    // Seconds a dead end or an empty screen must last (of game time, the explorer trying every
    // way on meanwhile) before it counts.
    static constexpr double kStuckSeconds = 30;

private:
    std::optional<Violation> checkProgress(ScenarioSession& s, bool tapped, bool restarted, bool left);
    std::optional<Violation> checkStuck(Engine& e, const View& v);
    std::optional<Violation> checkSounds(Engine& e, const std::string& scene, const std::string& before);
    void learn(Engine& e, const View& now, const std::string& line);
    // Whether every way of the view that stays in the scene (each control and world object
    // not known to leave) was tried since `since` and did nothing then: a stuck scene is judged
    // on what was tried while it held, never on what a press did in another moment.
    bool triedSince(const View& v, double since) const;
    // Whether a finger could press this control or touch this object to move the game on: not
    // known to leave the scene nor to change nothing.
    bool wayOn(const std::string& scene, const std::string& name, bool input) const;

    Knowledge& know_;
    View before_;
    std::map<std::string, std::string> prefs_;  // the store after the previous line, as text
    std::set<std::string> cleared_;             // keys seen "True"
    std::map<std::string, double> triedAt_;     // when each control or world object was last tried
    std::set<int> finished_;                    // missions whose result the player reached
    std::string announcedKey_;                  // an encounter said "all right": this key is due
    size_t errorsSeen_ = 0;
    uint64_t engineSerial_ = 0;
    double deadSince_ = -1, emptySince_ = -1, heldSince_ = -1, buriedSince_ = -1;
    bool wayShown_ = false;  // during the line, a way on could be reached at some frame
    // Looping sounds playing, by the scene they began in (two when it changed meanwhile).
    std::map<std::string, std::pair<std::string, std::string>> sounds_;
    size_t blocksSeen_ = 0;
    std::set<std::string> scenes_;
    std::set<uint64_t> states_;
};

}  // namespace zt
