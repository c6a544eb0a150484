/*
 * Turns the JSON of a scene or a template into objects inside a SceneAssembly, in two passes over
 * one SceneBuilder. create walks the object tree depth first, makes the objects and their
 * components and queues the component data; wire then loads the queued fields through the class
 * info. The split is needed because a field may name an object that stands later in the list.
 * While fields load, the builder itself serves as their LoadContext and looks up objects and
 * templates, so both must be known before wire runs. The first fault ends the load.
 */
#include "platform/content/loader.h"

#include <algorithm>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/load_context.h"
#include "platform/engine/scene_assembly.h"
#include "platform/util/cut.h"

namespace zt {
namespace {

// A component made in pass 1 whose fields wait for pass 2. `where` carries the component type,
// such as "Button"; wire appends "." and the field name to it, and the object's path is added by
// fail.
struct Pending {
    Component* component;
    const nlohmann::json* data;
    std::string where;  // "object 'Canvas/Start': Button"
};

}  // namespace

class SceneBuilder final : public LoadContext {
public:
    SceneBuilder(SceneAssembly& into, std::string file) : a_(into), e_(into.engine()), file_(std::move(file)) {}

    Engine& engine() override { return e_; }

    // Objects made by this builder win over live ones, so a reloaded scene refers to its own new
    // objects first. A reference with a '/' is a path from a root; without one it is a bare name.
    Outcome<SceneObject*> resolve(const std::string& path) override {
        if (path.find('/') != std::string::npos) {
            for (auto* r : a_.roots())
                if (auto* f = byPath(r, path)) return f;
            if (auto* f = a_.findLive(path)) return f;  // an object kept from before
            return fault("no object at path '" + path + "'");
        }
        auto range = names_.equal_range(path);
        size_t n = static_cast<size_t>(std::distance(range.first, range.second));
        if (n == 1) return range.first->second;
        // An ambiguous name is refused rather than settled by order. Two objects Canvas/Start and
        // Menu/Start make "Start" fail with both paths listed, while "Canvas/Start" still works.
        if (n > 1) {
            std::string all;
            for (auto it = range.first; it != range.second; ++it) all += (all.empty() ? "" : ", ") + it->second->path();
            return fault("name '" + path + "' is not unique (" + all + "); use a path");
        }
        if (auto* f = a_.findLive(path)) return f;
        return fault("no object named '" + path + "'");
    }

    // Null means no template of that name in this scene's content. The shared pointer lets a
    // holder keep the template after the builder is gone.
    std::shared_ptr<const TemplateData> findTemplate(const std::string& name) override {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : it->second;
    }

    // Checks no more than the name. The rest of a template's JSON is checked when a copy is built
    // by the second assemble, and `file` is stored so that such a late fault can still say where
    // it came from.
    Outcome<> readTemplates(const nlohmann::json& list) {
        if (!list.is_array()) return fail("", "templates", "must be a list of objects");
        for (auto& t : list) {
            if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
                return fail("", "templates", "every template needs a string 'name'");
            auto d = std::make_shared<TemplateData>();
            d->file = file_;
            d->name = t["name"].get<std::string>();
            d->object = t;
            // emplace leaves the map as it was when the name is taken, and its false result is how
            // the duplicate is noticed.
            if (!templates_.emplace(d->name, d).second)
                return fail("", "templates", "two templates are named '" + d->name + "'");
        }
        return {};
    }

    // Pass 1: objects and their parts, no fields yet.
    Outcome<SceneObject*> create(const nlohmann::json& o, SceneObject* parent) {
        // The prefix for faults raised before the object exists: "Canvas/" for a child of Canvas,
        // empty at the top. A child without a usable name is reported as "Canvas/?".
        std::string path = parent ? parent->path() + "/" : "";
        if (!o.is_object()) return fail(path + "?", "", "an object must be a JSON object");
        // The order of the tests matters: operator[] on a const JSON object needs the key to be
        // present, and get<std::string> throws on another type.
        if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
            return fail(path + "?", "name", "a non-empty string is required");
        std::string name = o["name"].get<std::string>();
        // Objects at the top are found by name alone (kept objects, managers, guidance): two of
        // them with one name would both run.
        const auto& roots = a_.roots();
        if (!parent && std::any_of(roots.begin(), roots.end(), [&](SceneObject* r) { return r->name() == name; }))
            return fail(name, "name", "another object at the top of the scene has this name");
        // Counted before the object is made, and across the whole tree since the recursion shares
        // the counter: object 1000 is accepted, object 1001 is refused.
        if (++objects_ > ContentLoader::kMaxObjects)
            return fail(path + name, "",
                        "the scene holds more than " + std::to_string(ContentLoader::kMaxObjects) +
                            " objects, the most a scene may hold");
        SceneObject* obj = a_.create(name, parent);
        // Duplicate names are accepted here for objects below the top; they become a fault only if
        // a field refers to one by its bare name.
        names_.emplace(name, obj);
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            const auto& v = it.value();
            // A default Outcome is a success, so a branch sets it only when its value is wrong,
            // and the single test at the end of the loop reports it with the key.
            Outcome<> read;
            if (k == "name" || k == "components" || k == "children") continue;
            if (k == "active") {
                if (v.is_boolean())
                    SceneAssembly::initActive(*obj, v.get<bool>());
                else
                    read = fault("expected true or false");
            } else if (k == "tag") {
                if (v.is_string())
                    obj->setTag(v.get<std::string>());
                else
                    read = fault("expected a string");
            } else if (k == "position" || k == "scale" || k == "rotation") {
                // Read into a local first, so that the transform changes only after a successful
                // read. A rotation is written as Euler angles and stored as a quaternion.
                Vec3 vec;
                read = FieldCodec<Vec3>::load(vec, v, *this);
                if (read && k == "position") obj->local().position = vec;
                if (read && k == "scale") obj->local().scale = vec;
                if (read && k == "rotation") obj->local().rotation = Quat::fromEuler(vec);
            } else if (k == "size") {
                read = FieldCodec<Vec2>::load(obj->local().size, v, *this);
                const Vec2& sz = obj->local().size;
                // Phrased as "not all in range" so that a NaN, for which each comparison is false,
                // is refused too. [20000, 0] passes; [-1, 10] does not.
                if (read &&
                    !(sz.x >= 0 && sz.y >= 0 && sz.x <= ContentLoader::kMaxSize && sz.y <= ContentLoader::kMaxSize))
                    read = fault("a size is 0 ... " + std::to_string(static_cast<int>(ContentLoader::kMaxSize)) +
                                 " pixels each way, got [" + codec::numberText(sz.x) + ", " + codec::numberText(sz.y) +
                                 "]");
            } else {
                // A misspelt key is a fault, as otherwise the object would quietly keep its
                // default.
                read = fault(
                    "unknown object field (name, active, tag, position, rotation, scale, size, components, children)");
            }
            if (!read) return fail(obj->path(), k, read.error());
        }
        if (o.contains("components")) {
            const auto& cs = o["components"];
            if (!cs.is_array()) return fail(obj->path(), "components", "must be a list");
            for (size_t i = 0; i < cs.size(); ++i) {
                const auto& c = cs[i];
                std::string at = "components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return fail(obj->path(), at + ".type", "every component needs a string 'type'");
                std::string type = c["type"].get<std::string>();
                const ClassInfoBase* info = e_.classes().find(type);
                // A class may be registered without a create function; content cannot make one, so
                // it is reported like an unknown type.
                if (!info || !info->create)
                    return fail(obj->path(), at + ".type", "unknown component type '" + type + "'");
                Component* comp = obj->addComponent(info->create(), info);
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean())
                        return fail(obj->path(), type + ".enabled", "expected true or false");
                    SceneAssembly::initEnabled(*comp, c["enabled"].get<bool>());
                }
                // Both pointers are borrowed: the JSON passed to create must stay alive and
                // unchanged until wire has run. Components are queued in list order, a parent's
                // ahead of its children's, and are wired in that order.
                pending_.push_back({comp, &c, type});
            }
        }
        if (o.contains("children")) {
            const auto& ch = o["children"];
            if (!ch.is_array()) return fail(obj->path(), "children", "must be a list");
            // Each level of nesting makes one object, so kMaxObjects also bounds the depth of this
            // recursion. A child's fault is passed up unchanged, as it already names the child's
            // path.
            for (auto& c : ch)
                if (auto child = create(c, obj); !child) return child;
        }
        return obj;
    }

    // Pass 2: fields, now that every object of the scene exists; then each part checks itself.
    Outcome<> wire() {
        for (auto& p : pending_) {
            const ClassInfoBase* info = p.component->info();
            // Field accessors take an untyped pointer, so the class info must turn the Component
            // pointer into the one they expect.
            void* self = info->self(p.component);
            for (auto it = p.data->begin(); it != p.data->end(); ++it) {
                // create has already dealt with these two keys; looked up as fields they could
                // fail as unknown.
                if (it.key() == "type" || it.key() == "enabled") continue;
                const FieldAccess* f = info->field(it.key());
                if (!f) return fail(p.component->object().path(), p.where + "." + it.key(), "no such field");
                if (auto read = f->load(self, it.value(), *this); !read)
                    return fail(p.component->object().path(), p.where + "." + it.key(), read.error());
            }
            // Runs when this component's own fields are loaded but those of components later in
            // the queue are not, so a check must not rely on another component's fields.
            if (auto checked = p.component->checkContent(); !checked) {
                // Parts report "field: message" (see content_check.h).
                const std::string& cerr = checked.error();
                std::string field = cerr, msg;
                // Splits at the first ": " only: "a: b: c" gives field "a" and message "b: c".
                // Without a separator the whole text is taken as the field and the message is left
                // out.
                if (size_t c = cerr.find(": "); c != std::string::npos) {
                    field = cerr.substr(0, c);
                    msg = cerr.substr(c + 2);
                }
                return fail(p.component->object().path(), p.where + "." + field, msg);
            }
            if (auto read = p.component->readTexts(e_.content().texts(), e_.language()); !read) {
                const std::string& terr = read.error();
                size_t c = terr.find(": ");
                // With no separator c is npos, and substr(0, npos) yields the whole text as the
                // field.
                return fail(p.component->object().path(), p.where + "." + terr.substr(0, c),
                            c == std::string::npos ? "" : terr.substr(c + 2));
            }
        }
        return {};
    }

    const std::map<std::string, std::shared_ptr<const TemplateData>>& templates() const { return templates_; }

private:
    // Builds "FILE: object 'Canvas/Start': field 'size': MESSAGE", leaving out empty parts. The
    // pieces go through cutText because names and values in content can be long.
    Fault fail(const std::string& object, const std::string& field, const std::string& msg) const {
        std::string err = file_;
        if (!object.empty()) err += ": object '" + cutText(object, 160) + "'";
        if (!field.empty()) err += ": field '" + cutText(field) + "'";
        if (!msg.empty()) err += ": " + cutText(msg, 400);
        return fault(std::move(err));
    }
    // The first segment must equal the root's name and the rest is looked up below it:
    // "Canvas/Start" asks the root Canvas for "Start". Null lets resolve go on to the next root.
    static SceneObject* byPath(SceneObject* root, const std::string& path) {
        size_t slash = path.find('/');
        if (root->name() != path.substr(0, slash)) return nullptr;
        return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    }

    SceneAssembly& a_;
    Engine& e_;
    std::string file_;
    // A multimap, so that resolve can tell a unique name from a repeated one. It holds just the
    // objects this builder made.
    std::multimap<std::string, SceneObject*> names_;
    std::vector<Pending> pending_;
    std::map<std::string, std::shared_ptr<const TemplateData>> templates_;
    size_t objects_ = 0;
};

Outcome<> ContentLoader::assemble(SceneAssembly& into, const SceneEntry& scene) {
    // The name used in faults; a scene without a file is reported under its own name.
    const std::string file = scene.file.empty() ? scene.name : scene.file;
    Engine& e = into.engine();
    SceneBuilder b(into, file);
    const auto& d = scene.data;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "comment")
            return fault(file + ": field '" + it.key() + "': unknown (objects, templates, comment)");
    // Read ahead of the objects, so a bad template is reported before any object is made, and
    // findTemplate can answer during wire.
    if (d.contains("templates"))
        if (auto read = b.readTemplates(d["templates"]); !read) return read;
    if (!d.contains("objects") || !d["objects"].is_array())
        return fault(file + ": field 'objects': a list is required");
    for (auto& o : d["objects"]) {
        // A kept object (the play state, the sound player) is not made twice when its scene
        // is loaded again.
        if (o.is_object() && o.contains("name") && o["name"].is_string()) {
            SceneObject* kept = e.find(o["name"].get<std::string>());
            // Skips the entry with its children and fields. Other objects can still refer to the
            // kept one, since resolve falls back to live objects. An entry without a string name
            // goes on to create, which reports it.
            if (kept && kept->parent() == nullptr && kept->kept()) continue;
        }
        if (auto made = b.create(o, nullptr); !made) return made.fault();
    }
    return b.wire();
}

// Uses a fresh builder, so names inside the copy resolve to the copy's own objects first and its
// object count starts at zero. The root's name must differ from the roots already in `into`.
Outcome<SceneObject*> ContentLoader::assemble(SceneAssembly& into, const TemplateData& tpl) {
    SceneBuilder b(into, tpl.file + " (template " + tpl.name + ")");
    auto o = b.create(tpl.object, nullptr);
    if (!o) return o;
    if (auto wired = b.wire(); !wired) return wired.fault();
    return o;
}

}  // namespace zt
