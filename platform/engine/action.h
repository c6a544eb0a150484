#pragma once
// An action that content attaches to a control or puts in a flowchart block:
//   {"call": "Class.Operation", "arg": ..., "on": "object"}   call an operation
//   {"block": "Name"}                                        start a block of the scene's flowchart
//   {"show": "object"} / {"hide": "object"}                  set the active flag
//   {"load": "Scene name"}                                   change scene at the end of the frame
//   {"text": "object", "value": "..."}                       set a text
//   {"pref": "key", "string"|"int"|"float": value}           store a flowchart variable
// A call whose operation takes an object and gives no "arg" receives the pressed control.
#include <string>

#include "platform/engine/reflect.h"

namespace zt {

class Flowchart;
class Text;

struct Action {
    enum class Kind { Call, Block, Show, Hide, Load, SetText, Pref };
    Kind kind = Kind::Call;
    std::string name;  // class name, block name, scene name or preference key
    const ClassInfoBase* cls = nullptr;
    const OpInfo* op = nullptr;
    OpArg arg;
    bool passPressed = false;
    Ref<SceneObject> on;       // call target object, or the object to show, hide or set the text of
    Ref<Flowchart> flowchart;  // for a block: the flowchart that holds it (empty: the scene's)
    std::string value;
    enum class PrefType { String, Int, Float } prefType = PrefType::String;

    // Runs the action; `pressed` is the control that fired it, if any.
    void run(Engine& e, SceneObject* pressed) const;
};

template <>
struct FieldCodec<Action> {
    static Outcome<> load(Action& a, const nlohmann::json& v, LoadContext& ctx);
};

}  // namespace zt
