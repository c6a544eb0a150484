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
                for (auto& c : on->components())
                    if (cls->isInstance(c.get())) target = c.get();
            } else {
                target = e.findFirst(*cls);
            }
            if (!target) {
                e.logError(cls->name + "." + op->name + ": no live " + cls->name + " to call");
                return;
            }
            OpArg a = arg;
            if (passPressed) a = {ArgKind::Object, {}, 0, pressed};
            if (auto called = e.call(*target, *op, a); !called) e.logError(called.error());
            return;
        }
        case Kind::Block: {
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
            if (on) on->setActive(kind == Kind::Show);
            return;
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

bool needString(const nlohmann::json& v, const char* key, std::string& out, std::string& err) {
    if (!v.contains(key) || !v[key].is_string()) return err = std::string("'") + key + "' must be a string", false;
    out = v[key].get<std::string>();
    return true;
}

bool loadArg(Action& a, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
    const OpInfo& op = *a.op;
    std::string what = a.cls->name + "." + op.name;
    if (!v.contains("arg")) {
        if (op.kind == ArgKind::Object) return a.passPressed = true, true;
        if (op.kind == ArgKind::None) return true;
        return err = what + " needs an 'arg'", false;
    }
    const auto& x = v["arg"];
    switch (op.kind) {
        case ArgKind::None: return err = what + " takes no 'arg'", false;
        case ArgKind::String:
            if (!x.is_string()) return err = what + " takes a string 'arg'", false;
            a.arg = {ArgKind::String, x.get<std::string>(), 0, nullptr};
            return true;
        case ArgKind::Int:
        case ArgKind::Float:
        case ArgKind::Bool:
            if (x.is_boolean()) {
                a.arg = {op.kind, {}, x.get<bool>() ? 1.0 : 0.0, nullptr};
                return true;
            }
            if (!x.is_number()) return err = what + " takes a number 'arg'", false;
            if (op.kind == ArgKind::Int ? !codec::fits<int32_t>(x.get<double>()) : !codec::fits<float>(x.get<double>()))
                return err = what + ": 'arg' " + cutText(x.dump()) + " is out of range", false;
            a.arg = {op.kind, {}, x.get<double>(), nullptr};
            return true;
        case ArgKind::Object: {
            if (!x.is_string()) return err = what + " takes an object name as 'arg'", false;
            SceneObject* o = ctx.resolve(x.get<std::string>(), err);
            if (!o) return false;
            a.arg = {ArgKind::Object, {}, 0, o};
            return true;
        }
    }
    return false;
}

}  // namespace

bool FieldCodec<Action>::load(Action& a, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
    if (!v.is_object()) return err = "an action must be an object, got " + codec::kindOf(v), false;
    const ClassRegistry& reg = ctx.engine().classes();
    if (v.contains("call")) {
        a.kind = Action::Kind::Call;
        std::string full;
        if (!needString(v, "call", full, err)) return false;
        size_t dot = full.find('.');
        if (dot == std::string::npos) return err = "'call' must be \"Class.Operation\", got \"" + full + "\"", false;
        a.name = full.substr(0, dot);
        a.cls = reg.find(a.name);
        if (!a.cls) return err = "unknown class '" + a.name + "' in \"" + full + "\"", false;
        a.op = a.cls->op(full.substr(dot + 1));
        if (!a.op) return err = "unknown operation '" + full.substr(dot + 1) + "' of " + a.name, false;
        if (v.contains("on")) {
            std::string path;
            if (!needString(v, "on", path, err)) return false;
            SceneObject* o = ctx.resolve(path, err);
            if (!o) return false;
            a.on.reset(o);
        }
        return loadArg(a, v, ctx, err);
    }
    if (v.contains("block")) {
        a.kind = Action::Kind::Block;
        if (!needString(v, "block", a.name, err)) return false;
        if (v.contains("flowchart")) {
            std::string path;
            if (!needString(v, "flowchart", path, err)) return false;
            SceneObject* o = ctx.resolve(path, err);
            if (!o) return false;
            if (!o->get<Flowchart>()) return err = "object '" + path + "' has no Flowchart", false;
            a.flowchart.reset(o->get<Flowchart>());
        }
        return true;
    }
    for (auto [key, kind] : {std::pair{"show", Action::Kind::Show}, std::pair{"hide", Action::Kind::Hide}}) {
        if (!v.contains(key)) continue;
        a.kind = kind;
        std::string path;
        if (!needString(v, key, path, err)) return false;
        SceneObject* o = ctx.resolve(path, err);
        if (!o) return false;
        a.on.reset(o);
        return true;
    }
    if (v.contains("load")) {
        a.kind = Action::Kind::Load;
        if (!needString(v, "load", a.name, err)) return false;
        if (ctx.engine().content().indexOf(a.name) < 0) return err = "unknown scene '" + a.name + "'", false;
        return true;
    }
    if (v.contains("text")) {
        a.kind = Action::Kind::SetText;
        std::string path;
        if (!needString(v, "text", path, err) || !needString(v, "value", a.value, err)) return false;
        SceneObject* o = ctx.resolve(path, err);
        if (!o) return false;
        if (!o->get<Text>()) return err = "object '" + path + "' has no Text", false;
        a.on.reset(o);
        return true;
    }
    if (v.contains("pref")) {
        a.kind = Action::Kind::Pref;
        if (!needString(v, "pref", a.name, err)) return false;
        if (v.contains("string") && v["string"].is_string()) {
            a.prefType = Action::PrefType::String;
            a.value = v["string"].get<std::string>();
        } else if (v.contains("int") && v["int"].is_number_integer()) {
            if (!codec::fits<int32_t>(v["int"].get<double>()))
                return err = "'pref' \"int\" " + cutText(v["int"].dump()) + " is out of range", false;
            a.prefType = Action::PrefType::Int;
            a.arg.number = v["int"].get<double>();
        } else if (v.contains("float") && v["float"].is_number()) {
            if (!codec::fits<float>(v["float"].get<double>()))
                return err = "'pref' \"float\" " + cutText(v["float"].dump()) + " is out of range", false;
            a.prefType = Action::PrefType::Float;
            a.arg.number = v["float"].get<double>();
        } else {
            return err = "'pref' needs a \"string\", \"int\" or \"float\" value", false;
        }
        return true;
    }
    return err = "unknown action " + cutText(v.dump(), 120) + " (call, block, show, hide, load, text, pref)", false;
}

}  // namespace zt
