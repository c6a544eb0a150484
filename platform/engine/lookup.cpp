/*
 * Resolves the textual names used by scripts and tools to live components, fields and objects. A
 * name is split at its separators, its class part is looked up in the engine's class table, and
 * the field is then found through that class's description. Failures come back as faults that
 * quote the name or class at issue.
 */
#include "platform/engine/lookup.h"

#include <cstdlib>

#include "platform/engine/engine.h"

namespace zt::lookup {

Outcome<Component*> single(const Engine& e, const std::string& cls) {
    const ClassInfoBase* info = e.classes().find(cls);
    if (!info) return fault("unknown class '" + cls + "'");
    Component* found = nullptr;
    // Only parts on objects active in the hierarchy are counted, so a hidden duplicate does not
    // make the name ambiguous.
    int n = 0;
    for (Component* c : e.findAll(*info))
        if (c->object().activeInHierarchy()) found = c, ++n;
    if (n == 0) return fault("no live " + cls);
    if (n > 1) return fault(std::to_string(n) + " live " + cls + "; expected one");
    return found;
}

Outcome<FieldOf> classField(const Engine& e, const std::string& name) {
    // "Canvas/Start#Text.size" splits into the path "Canvas/Start", the class "Text" and the field
    // "size". The '#' is handled first, so dots in the path do no harm.
    if (size_t hash = name.find('#'); hash != std::string::npos) {
        SceneObject* o = e.find(name.substr(0, hash));
        std::string rest = name.substr(hash + 1);
        size_t dot = rest.find('.');
        // Without a dot there is no class to look up, and the null info leads to the fault below.
        const ClassInfoBase* info = dot == std::string::npos ? nullptr : e.classes().find(rest.substr(0, dot));
        if (!o || !info) return fault("no object or class in '" + name + "'");
        for (auto& c : o->components())
            if (info->isInstance(c.get())) {
                const FieldAccess* f = info->field(rest.substr(dot + 1));
                if (!f) return fault(rest.substr(0, dot) + " has no field '" + rest.substr(dot + 1) + "'");
                return FieldOf{c.get(), f};
            }
        return fault(name.substr(0, hash) + " has no " + rest.substr(0, dot));
    }
    size_t dot = name.find('.');
    if (dot == std::string::npos) return fault("expected Class.field, got '" + name + "'");
    auto one = single(e, name.substr(0, dot));
    if (!one) return one.fault();
    Component* c = *one;
    const std::string field = name.substr(dot + 1);
    if (const FieldAccess* f = c->info()->field(field)) return FieldOf{c, f};
    // A behaviour made of several parts on one object (Mission Mode's run and its games) keeps
    // answering for the fields its parts now hold.
    for (auto& part : c->object().components())
        if (part->info())
            if (const FieldAccess* f = part->info()->field(field)) return FieldOf{part.get(), f};
    return fault(name.substr(0, dot) + " has no field '" + field + "'");
}

Outcome<SceneObject*> object(const Engine& e, const std::string& name) {
    size_t dot = name.find('.');
    // A dot alone does not make a field name: unless the text before it is a known class, the
    // whole name is looked up as an object.
    if (dot != std::string::npos && e.classes().find(name.substr(0, dot))) {
        auto found = classField(e, name);
        if (!found) return found.fault();
        auto [c, f] = *found;
        // The class info of the component actually found is used, since classField may have
        // answered with a neighbouring part.
        SceneObject* o = f->objectOf(c->info()->self(c));
        if (!o) return fault(name + " is not wired to an object");
        return o;
    }
    SceneObject* o = e.find(name);
    if (!o) return fault("no object named '" + name + "' in scene " + e.activeScene());
    return o;
}

std::vector<Target> targets(const Engine& e) {
    std::vector<Target> out;
    for (auto& info : e.classes().all()) {
        const FieldAccess* lat = info->field("targetLat");
        const FieldAccess* lon = info->field("targetLon");
        // Classes without both fields are skipped before their instances are searched for.
        if (!lat || !lon) continue;
        for (Component* c : e.findAll(*info)) {
            if (!c->object().activeInHierarchy()) continue;
            std::string a, b;
            if (!lat->getText(info->self(c), a) || !lon->getText(info->self(c), b)) continue;
            double la = std::strtod(a.c_str(), nullptr), lo = std::strtod(b.c_str(), nullptr);
            // Only a pair of zeros counts as unset, so a point at latitude 0 and longitude 10 is
            // kept.
            if (la == 0 && lo == 0) continue;
            out.push_back({info->name, c, la, lo});
        }
    }
    return out;
}

}  // namespace zt::lookup
