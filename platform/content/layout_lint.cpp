#include "platform/content/layout_lint.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/content/picture_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

namespace zt {
namespace {

// What a state changes, so that the next state starts from the scene as loaded.
struct Snapshot {
    std::vector<std::pair<SceneObject*, bool>> active;
    std::vector<std::pair<Text*, std::string>> texts;

    explicit Snapshot(const std::vector<SceneObject*>& objects) {
        for (SceneObject* o : objects) {
            active.push_back({o, o->activeSelf()});
            if (auto* t = o->get<Text>()) texts.push_back({t, t->text});
        }
    }
    void restore() const {
        for (auto& [o, on] : active)
            if (o->activeSelf() != on) o->setActive(on);
        for (auto& [t, s] : texts) t->text = s;
    }
};

void collect(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (SceneObject* ch : o->children()) collect(ch, out);
}

void showWithAncestors(SceneObject* o) {
    for (SceneObject* p = o; p; p = p->parent())
        if (!p->activeSelf()) p->setActive(true);
}

struct Lint {
    Engine& e;
    const std::string& file;
    const PictureColour& colours;
    const PictureIsAnimal& animals;
    std::vector<std::string> problems;
    std::set<std::string> seen;

    // `only`: report only findings about this object's tree (a panel shown on its own).
    void check(const std::string& state, const SceneObject* only = nullptr) {
        for (const LayoutFinding& f : checkLayout(e, colours, animals)) {
            if (only) {
                const std::string& p = only->path();
                auto inside = [&](const std::string& x) { return x == p || x.rfind(p + "/", 0) == 0; };
                if (!inside(f.object) && !inside(f.other)) continue;
                // A picture shown on its own over the screen is an effect or a touch guard, held
                // over what it covers for its moment.
                if (inside(f.other) && !inside(f.object) && (f.rule == "covered" || f.rule == "under")) continue;
            }
            if (!seen.insert(f.object + '\n' + f.rule + '\n' + f.other).second) continue;
            problems.push_back(file + ": object '" + f.object + "': " + f.message + " (" + state + ")");
        }
    }

    // Runs the show, hide and text steps of an action list; true when something was shown.
    bool apply(const Action& a) {
        SceneObject* o = a.on.get();
        if (!o) return false;
        if (a.kind == Action::Kind::Show) showWithAncestors(o);
        if (a.kind == Action::Kind::Hide) o->setActive(false);
        if (a.kind == Action::Kind::SetText)
            if (auto* t = o->get<Text>()) t->text = a.value;
        return a.kind == Action::Kind::Show || a.kind == Action::Kind::SetText;
    }

    void blocks(Flowchart& f, const Snapshot& base) {
        for (const FlowBlock& b : f.blocks) {
            size_t n = 0;
            for (const FlowStep& s : b.steps) {
                ++n;
                bool shown = false;
                if (s.kind == FlowStep::Kind::Act) shown = apply(s.action);
                if (s.kind == FlowStep::Kind::Say && f.sayPanel) {
                    showWithAncestors(f.sayPanel.get());
                    if (f.sayText) f.sayText->text = s.text;
                    if (f.sayName) f.sayName->text = s.who;
                    shown = true;
                }
                if (shown) check("block '" + b.name + "' step " + std::to_string(n));
            }
            base.restore();
        }
    }

    void run() {
        // The scene's own objects: those of the latest load, not the ones kept from the title.
        uint32_t serial = 0;
        for (SceneObject* r : e.roots()) serial = std::max(serial, r->sceneSerial());
        std::vector<SceneObject*> objects;
        for (SceneObject* r : e.roots())
            if (r->alive() && r->sceneSerial() == serial) collect(r, objects);
        Snapshot base(objects);
        check("as loaded");
        for (SceneObject* o : objects) {
            if (auto* f = o->get<Flowchart>()) blocks(*f, base);
            if (auto* btn = o->get<Button>()) {
                bool shown = false;
                for (const Action& a : btn->onClick) shown = apply(a) || shown;
                if (shown) check("after pressing '" + o->path() + "'");
                base.restore();
            }
        }
        // A dialogue panel shows only while a block says a line: those states are checked above.
        std::set<const SceneObject*> sayPanels;
        for (SceneObject* o : objects)
            if (auto* f = o->get<Flowchart>(); f && f->sayPanel) sayPanels.insert(f->sayPanel.get());
        // Each hidden panel shown on its own; siblings centred on the same place are its
        // alternatives (a locked and an open station sign, a hint and the button it gives way
        // to) and step aside.
        for (SceneObject* o : objects) {
            if (o->activeSelf() || !o->parent() || !isUiRoot(*o) || sayPanels.count(o)) continue;
            showWithAncestors(o);
            StageRect r = uiRect(*o);
            for (SceneObject* sib : o->parent()->children()) {
                StageRect s = uiRect(*sib);
                if (sib != o && s.cx == r.cx && s.cy == r.cy) sib->setActive(false);
            }
            check("with '" + o->path() + "' shown", o);
            base.restore();
        }
    }
};

}  // namespace

std::vector<std::string> lintLayout(Engine& e, const std::string& file, const PictureColour& pictureColour,
                                    const PictureIsAnimal& animal) {
    Lint l{e, file, pictureColour, animal, {}, {}};
    l.run();
    return std::move(l.problems);
}

PictureColour pictureColours(const std::string& contentDir) {
    auto opened = PictureTable::open(contentDir);
    if (!opened || !*opened) return {};  // the content check reports a table that does not read
    auto table = *opened;
    return [table](const std::string& sprite) { return table->base(sprite); };
}

PictureIsAnimal pictureAnimals(const std::string& contentDir) {
    auto opened = PictureTable::open(contentDir);
    if (!opened || !*opened) return {};
    auto table = *opened;
    return [table](const std::string& sprite) { return table->animal(sprite); };
}

}  // namespace zt
