#pragma once
// A scene's flowchart: named blocks of steps that hold dialogue and scripted scene changes.
// Game code starts blocks by name; a block already running is refused, an unknown one logged.
//
// A step is an action (see action.h) or one of:
//   {"say": "text", "who": "name", "seconds": 2.5}  show a line of dialogue; waits until the
//                                                   time passes or the player taps Continue
//   {"wait": seconds}
//   {"if": "pref key", "is": "value", "then": "Block", "else": "Block"}  branch on a stored value
// Each kind takes only its own keys (and "comment"); times are 0 ... kMaxStepSeconds.
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/behaviour.h"

namespace zt {

class Text;

struct FlowStep {
    enum class Kind { Act, Say, Wait, Branch };
    Kind kind = Kind::Act;
    Action action;
    std::string text, who, key, is, then, otherwise;
    double seconds = 0;
};

// The longest a line of dialogue stays up or a pause lasts, in seconds.
inline constexpr double kMaxStepSeconds = 3600;

template <>
struct FieldCodec<FlowStep> {
    static Outcome<> load(FlowStep& s, const nlohmann::json& v, LoadContext& ctx);
};

struct FlowBlock {
    std::string name;
    std::vector<FlowStep> steps;
    static void describe(ClassInfo<FlowBlock>& c);
};

class Flowchart : public Component {
public:
    static constexpr const char* kTypeName = "Flowchart";
    std::vector<FlowBlock> blocks;
    Ref<SceneObject> sayPanel;  // shown while a line of dialogue is up
    Ref<Text> sayText;
    Ref<Text> sayName;

    // Starts a block; false when unknown (logged) or already running (refused).
    bool ExecuteBlock(const std::string& name);
    void StartBlock(const std::string& name) { ExecuteBlock(name); }  // for content
    bool HasBlock(const std::string& name) const;
    bool IsRunning(const std::string& name) const;
    void StopAllBlocks();
    // Ends the dialogue line being shown (bound to a tap on the dialogue panel).
    void Continue();
    // Advances running blocks; called by the engine once per frame.
    void tick();
    static void describe(ClassInfo<Flowchart>& c);

private:
    struct Running {
        const FlowBlock* block;
        size_t next;
        double resumeAt;
        bool saying;
    };
    void advance(Running& r);
    std::vector<Running> running_;
};

}  // namespace zt
