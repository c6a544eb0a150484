#include "platform/engine/lookup.h"

#include <cstdlib>

#include "platform/engine/engine.h"

namespace zt::lookup {

Component* single(const Engine& e, const std::string& cls, std::string& err) {
    const ClassInfoBase* info = e.classes().find(cls);
    if (!info) return err = "unknown class '" + cls + "'", nullptr;
    Component* found = nullptr;
    int n = 0;
    for (Component* c : e.findAll(*info))
        if (c->object().activeInHierarchy()) found = c, ++n;
    if (n == 0) return err = "no live " + cls, nullptr;
    if (n > 1) return err = std::to_string(n) + " live " + cls + "; expected one", nullptr;
    return found;
}

std::pair<Component*, const FieldAccess*> classField(const Engine& e, const std::string& name, std::string& err) {
    const std::pair<Component*, const FieldAccess*> none{nullptr, nullptr};
    if (size_t hash = name.find('#'); hash != std::string::npos) {
        SceneObject* o = e.find(name.substr(0, hash));
        std::string rest = name.substr(hash + 1);
        size_t dot = rest.find('.');
        const ClassInfoBase* info = dot == std::string::npos ? nullptr : e.classes().find(rest.substr(0, dot));
        if (!o || !info) return err = "no object or class in '" + name + "'", none;
        for (auto& c : o->components())
            if (info->isInstance(c.get())) {
                const FieldAccess* f = info->field(rest.substr(dot + 1));
                if (!f) return err = rest.substr(0, dot) + " has no field '" + rest.substr(dot + 1) + "'", none;
                return {c.get(), f};
            }
        return err = name.substr(0, hash) + " has no " + rest.substr(0, dot), none;
    }
    size_t dot = name.find('.');
    if (dot == std::string::npos) return err = "expected Class.field, got '" + name + "'", none;
    Component* c = single(e, name.substr(0, dot), err);
    if (!c) return none;
    const std::string field = name.substr(dot + 1);
    if (const FieldAccess* f = c->info()->field(field)) return {c, f};
    // A behaviour made of several parts on one object (Mission Mode's run and its games) keeps
    // answering for the fields its parts now hold.
    for (auto& part : c->object().components())
        if (part->info())
            if (const FieldAccess* f = part->info()->field(field)) return {part.get(), f};
    return err = name.substr(0, dot) + " has no field '" + field + "'", none;
}

SceneObject* object(const Engine& e, const std::string& name, std::string& err) {
    size_t dot = name.find('.');
    if (dot != std::string::npos && e.classes().find(name.substr(0, dot))) {
        auto [c, f] = classField(e, name, err);
        if (!f) return nullptr;
        SceneObject* o = f->objectOf(c->info()->self(c));
        if (!o) err = name + " is not wired to an object";
        return o;
    }
    SceneObject* o = e.find(name);
    if (!o) err = "no object named '" + name + "' in scene " + e.activeScene();
    return o;
}

std::vector<Target> targets(const Engine& e) {
    std::vector<Target> out;
    for (auto& info : e.classes().all()) {
        const FieldAccess* lat = info->field("targetLat");
        const FieldAccess* lon = info->field("targetLon");
        if (!lat || !lon) continue;
        for (Component* c : e.findAll(*info)) {
            if (!c->object().activeInHierarchy()) continue;
            std::string a, b;
            if (!lat->getText(info->self(c), a) || !lon->getText(info->self(c), b)) continue;
            double la = std::strtod(a.c_str(), nullptr), lo = std::strtod(b.c_str(), nullptr);
            if (la == 0 && lo == 0) continue;
            out.push_back({info->name, c, la, lo});
        }
    }
    return out;
}

}  // namespace zt::lookup
