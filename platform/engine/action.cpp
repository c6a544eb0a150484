/*
 * Reads a JSON action into an Action and later carries it out. Loading picks the kind by the first
 * key it recognises, refuses extra keys, resolves names and paths to pointers and checks that
 * numbers fit, and its faults go back to the caller. Running relies on that work and tests only
 * what can change in between, such as whether the target or a flowchart is there; a miss is then
 * logged or passed over, since no caller is waiting for an outcome.
 */
#include "platform/engine/action.h"

#include "platform/content/library.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/flowchart.h"
#include "platform/services/prefs.h"
#include "platform/ui/controls.h"

namespace zt {

void Action::run(Engine& e, SceneObject* pressed) const {
    switch (kind) {
        case Kind::Call: {
            Component* target = nullptr;
            if (on) {
                // The loop runs to the end, so when two parts of the object match the class, the
                // last one is called.
                for (auto& c : on->components())
                    if (cls->isInstance(c.get())) target = c.get();
            } else {
                // Without `on`, the first match in hierarchy order is taken afresh at each run, so
                // the target may differ from one run to the next.
                target = e.findFirst(*cls);
            }
            if (!target) {
                e.logError(cls->name + "." + op->name + ": no live " + cls->name + " to call");
                return;
            }
            OpArg a = arg;
            // The pressed control replaces the whole argument; it is null when no control fired
            // the action.
            if (passPressed) a = {ArgKind::Object, {}, 0, pressed};
            // This form of call does not compare argument kinds; loadArg has already matched the
            // argument to the operation.
            if (auto called = e.call(*target, *op, a); !called) e.logError(called.error());
            return;
        }
        case Kind::Block: {
            // With no flowchart named, the one of the newest scene is looked up at the moment of
            // running.
            Flowchart* f = flowchart ? flowchart.get() : e.sceneFlowchart();
            if (!f) {
                e.logError("block '" + name + "': the scene has no flowchart");
                return;
            }
            f->ExecuteBlock(name);
            return;
        }
        case Kind::Show:
        case Kind::Hide:
            // Both kinds share this line: Show passes true and Hide passes false. Nothing happens
            // when `on` is empty.
            if (on) on->setActive(kind == Kind::Show);
            return;
        // Only records the request; the scene changes at the end of the frame, so later actions of
        // the same button still run.
        case Kind::Load: e.loadScene(name); return;
        case Kind::SetText:
            if (on)
                if (auto* t = on->get<Text>()) t->text = value;
            return;
        case Kind::Pref:
            if (prefType == PrefType::String)
                e.prefs().setString(name, value);
            else if (prefType == PrefType::Int)
                e.prefs().setInt(name, static_cast<int32_t>(arg.number));
            else
                e.prefs().setFloat(name, static_cast<float>(arg.number));
            return;
    }
}

namespace {

// Reads a required string under `key`. `out` is written only after the type and length checks
// pass, so a fault leaves it as it was.
Outcome<> needString(const nlohmann::json& v, const char* key, std::string& out) {
    if (!v.contains(key) || !v[key].is_string()) return fault(std::string("'") + key + "' must be a string");
    if (auto ok = codec::textLength(v[key].get_ref<const std::string&>()); !ok)
        return fault(std::string("'") + key + "': " + ok.error());
    out = v[key].get<std::string>();
    return {};
}

// Fills the argument of a call according to what the operation takes. `a.cls` and `a.op` must be
// set before this, since both are read at once.
Outcome<> loadArg(Action& a, const nlohmann::json& v, LoadContext& ctx) {
    const OpInfo& op = *a.op;
    std::string what = a.cls->name + "." + op.name;
    if (!v.contains("arg")) {
        if (op.kind == ArgKind::Object) {
            // A missing 'arg' is not a fault for an operation on an object: run fills in the
            // pressed control.
            a.passPressed = true;
            return {};
        }
        if (op.kind == ArgKind::None) return {};
        return fault(what + " needs an 'arg'");
    }
    const auto& x = v["arg"];
    switch (op.kind) {
        case ArgKind::None: return fault(what + " takes no 'arg'");
        case ArgKind::String:
            if (!x.is_string()) return fault(what + " takes a string 'arg'");
            a.arg = {ArgKind::String, x.get<std::string>(), 0, nullptr};
            return {};
        case ArgKind::Int:
        case ArgKind::Float:
        case ArgKind::Bool:
            // true and false are accepted for all three number kinds and stored as 1.0 and 0.0, so
            // an Int operation given true receives 1.
            if (x.is_boolean()) {
                a.arg = {op.kind, {}, x.get<bool>() ? 1.0 : 0.0, nullptr};
                return {};
            }
            if (!x.is_number()) return fault(what + " takes a number 'arg'");
            // Int is checked against int32_t, Float and Bool against float. So 3000000000 is out
            // of range for an Int operation, whose limit is 2147483647, but passes for a Float
            // one.
            if (op.kind == ArgKind::Int ? !codec::fits<int32_t>(x.get<double>()) : !codec::fits<float>(x.get<double>()))
                return fault(what + ": 'arg' " + cutText(x.dump()) + " is out of range");
            a.arg = {op.kind, {}, x.get<double>(), nullptr};
            return {};
        case ArgKind::Object: {
            if (!x.is_string()) return fault(what + " takes an object name as 'arg'");
            // The name is resolved while the content loads, so a wrong one is a fault of the file
            // and not a surprise at the press.
            auto o = ctx.resolve(x.get<std::string>());
            if (!o) return o.fault();
            a.arg = {ArgKind::Object, {}, 0, *o};
            return {};
        }
    }
    // Each case above returns, so this is reached only by a kind that the switch does not list; a
    // new ArgKind needs its own case.
    return fault(what + ": an argument of an unknown kind");
}

}  // namespace

// The keys are tried in the order call, block, show, hide, load, text, pref, and the first one
// present decides the kind. Two of them together are refused: {"show": "A", "hide": "B"} enters
// the show branch, where "hide" is an extra key. On a fault `a` may be partly filled and should
// not be run.
Outcome<> FieldCodec<Action>::load(Action& a, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) return fault("an action must be an object, got " + codec::kindOf(v));
    const ClassRegistry& reg = ctx.engine().classes();
    // Each kind of action has its keys; a misspelt one is refused, never silently ignored.
    if (v.contains("call")) {
        if (auto keys = codec::onlyKeys(v, {"call", "arg", "on"}); !keys) return keys;
        a.kind = Action::Kind::Call;
        std::string full;
        if (auto read = needString(v, "call", full); !read) return read;
        // Splits at the first dot: "Door.Open" gives class "Door" and operation "Open", while
        // "Door.Open.Now" looks for an operation named "Open.Now".
        size_t dot = full.find('.');
        if (dot == std::string::npos) return fault("'call' must be \"Class.Operation\", got \"" + full + "\"");
        a.name = full.substr(0, dot);
        // `cls` and `op` are plain pointers to registry entries, so the registry has to outlive
        // the action.
        a.cls = reg.find(a.name);
        if (!a.cls) return fault("unknown class '" + a.name + "' in \"" + full + "\"");
        a.op = a.cls->op(full.substr(dot + 1));
        if (!a.op) return fault("unknown operation '" + full.substr(dot + 1) + "' of " + a.name);
        if (v.contains("on")) {
            std::string path;
            if (auto read = needString(v, "on", path); !read) return read;
            auto found = ctx.resolve(path);
            if (!found) return found.fault();
            SceneObject* o = *found;
            // Whether the object has a part of that class is not asked here; run looks for it at
            // each call and logs an error when there is none.
            a.on.reset(o);
        }
        return loadArg(a, v, ctx);
    }
    if (v.contains("block")) {
        if (auto keys = codec::onlyKeys(v, {"block", "flowchart"}); !keys) return keys;
        a.kind = Action::Kind::Block;
        if (auto read = needString(v, "block", a.name); !read) return read;
        if (v.contains("flowchart")) {
            std::string path;
            if (auto read = needString(v, "flowchart", path); !read) return read;
            auto found = ctx.resolve(path);
            if (!found) return found.fault();
            SceneObject* o = *found;
            // The Flowchart must already be on the object when the action is read, because the
            // action keeps the part itself and not the path.
            if (!o->get<Flowchart>()) return fault("object '" + path + "' has no Flowchart");
            a.flowchart.reset(o->get<Flowchart>());
        }
        return {};
    }
    // Show and hide differ only in their key and kind, so one loop serves both; with neither key
    // present it falls through to the next kind.
    for (auto [key, kind] : {std::pair{"show", Action::Kind::Show}, std::pair{"hide", Action::Kind::Hide}}) {
        if (!v.contains(key)) continue;
        if (auto keys = codec::onlyKeys(v, {key}); !keys) return keys;
        a.kind = kind;
        std::string path;
        if (auto read = needString(v, key, path); !read) return read;
        auto found = ctx.resolve(path);
        if (!found) return found.fault();
        SceneObject* o = *found;
        a.on.reset(o);
        return {};
    }
    if (v.contains("load")) {
        if (auto keys = codec::onlyKeys(v, {"load"}); !keys) return keys;
        a.kind = Action::Kind::Load;
        if (auto read = needString(v, "load", a.name); !read) return read;
        // indexOf gives a negative number for a name that is not in the content, so a misspelt
        // scene is found at load time.
        if (ctx.engine().content().indexOf(a.name) < 0) return fault("unknown scene '" + a.name + "'");
        return {};
    }
    if (v.contains("text")) {
        if (auto keys = codec::onlyKeys(v, {"text", "value"}); !keys) return keys;
        a.kind = Action::Kind::SetText;
        std::string path;
        if (auto read = needString(v, "text", path); !read) return read;
        if (auto read = needString(v, "value", a.value); !read) return read;
        auto found = ctx.resolve(path);
        if (!found) return found.fault();
        SceneObject* o = *found;
        // run passes over an object without a Text in silence, so the mistake has to be reported
        // here.
        if (!o->get<Text>()) return fault("object '" + path + "' has no Text");
        a.on.reset(o);
        return {};
    }
    if (v.contains("pref")) {
        if (auto keys = codec::onlyKeys(v, {"pref", "string", "int", "float"}); !keys) return keys;
        a.kind = Action::Kind::Pref;
        if (auto read = needString(v, "pref", a.name); !read) return read;
        // The first key with a value of its own type wins: {"int": 3, "float": 2.5} stores the int
        // 3. {"int": 2.5} alone matches no branch, since 2.5 is not an integer, and ends in the
        // fault below.
        if (v.contains("string") && v["string"].is_string()) {
            a.prefType = Action::PrefType::String;
            a.value = v["string"].get<std::string>();
        } else if (v.contains("int") && v["int"].is_number_integer()) {
            if (!codec::fits<int32_t>(v["int"].get<double>()))
                return fault("'pref' \"int\" " + cutText(v["int"].dump()) + " is out of range");
            a.prefType = Action::PrefType::Int;
            // Int and float values both travel in `arg.number`; `prefType` tells run which setter
            // to use.
            a.arg.number = v["int"].get<double>();
        } else if (v.contains("float") && v["float"].is_number()) {
            if (!codec::fits<float>(v["float"].get<double>()))
                return fault("'pref' \"float\" " + cutText(v["float"].dump()) + " is out of range");
            a.prefType = Action::PrefType::Float;
            a.arg.number = v["float"].get<double>();
        } else {
            return fault("'pref' needs a \"string\", \"int\" or \"float\" value");
        }
        return {};
    }
    return fault("unknown action " + cutText(v.dump(), 120) + " (call, block, show, hide, load, text, pref)");
}

}  // namespace zt
