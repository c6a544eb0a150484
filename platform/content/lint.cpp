/*
 * Builds each scene in a simulated engine and gathers what is wrong with it as a list of messages,
 * without stopping at the first. For each scene it checks names used by objects (blocks, sounds,
 * scenes, pictures, operations), then the layout after a few frames and in other languages. Along
 * the way it collects the classes and text keys in use. Those sets are judged only after the scene
 * loop, when the data documents, text tables and unused classes are checked.
 */
#include "platform/content/lint.h"

#include <set>

#include "platform/content/layout_lint.h"
#include "platform/content/library.h"
#include "platform/content/picture_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/services/settings.h"
#include "platform/sim/memory_prefs.h"
#include "platform/sim/sim_devices.h"
#include "platform/ui/controls.h"

namespace zt {
namespace {

// Checks one built scene. It borrows everything but `sounds`, so the caller's objects must outlive
// it. `sounds`, `flowchart` and `textKeys` have to be set before object() runs, and `textKeys`
// must not be null. A null `pictures` turns the picture check off, while a null `flowchart` makes
// blocks looked up in it count as missing.
struct SceneCheck {
    const ContentLibrary& content;
    const std::string& file;
    std::set<std::string> sounds;
    std::vector<std::string>& problems;
    Flowchart* flowchart = nullptr;
    const PictureTable* pictures = nullptr;
    std::set<std::string>* textKeys = nullptr;

    // A picture the content names must have a drawing in the picture table.
    void picture(const std::string& sprite, const std::string& where) {
        // An empty sprite name is accepted as no picture.
        if (pictures && !sprite.empty() && !pictures->draws(sprite))
            problems.push_back(where + ": no drawing for the picture '" + sprite + "' in pictures.json");
    }

    void action(const Action& a, const std::string& where) {
        if (a.kind == Action::Kind::Block) {
            // The action's own flowchart wins; the scene's is used only when it names none.
            Flowchart* f = a.flowchart ? a.flowchart.get() : flowchart;
            if (!f || !f->HasBlock(a.name)) problems.push_back(where + ": block '" + a.name + "' does not exist");
        }
        // Only calls with a known operation and a string argument hold a name that can be looked
        // up.
        if (a.kind != Action::Kind::Call || !a.op || a.op->kind != ArgKind::String) return;
        const std::string& arg = a.arg.text;
        // The operation declares what its text stands for, and that decides where it is looked up.
        // Plain text is not checked.
        switch (a.op->meaning) {
            case ArgMeaning::Sound:
                if (!sounds.count(arg)) problems.push_back(where + ": no sound named '" + arg + "'");
                break;
            case ArgMeaning::Scene:
                if (content.indexOf(arg) < 0) problems.push_back(where + ": no scene named '" + arg + "'");
                break;
            case ArgMeaning::Block:
                if (!flowchart || !flowchart->HasBlock(arg))
                    problems.push_back(where + ": block '" + arg + "' does not exist");
                break;
            case ArgMeaning::Plain: break;
        }
    }

    // A block held in a plain string field, looked up in the flowchart the behaviour runs it on.
    void blockField(Component& c, const ClassInfoBase& info, const ClassInfoBase::BlockField& bf,
                    const std::string& at) {
        const FieldAccess* fa = info.field(bf.field);
        std::string name;
        if (!fa || !fa->getText(info.self(&c), name) || name.empty()) return;  // checkContent's business
        Flowchart* f = flowchart;
        // The behaviour may name an object to run the block on. Its flowchart replaces the scene's
        // only if that object really has one; otherwise the scene's stays in use.
        if (const FieldAccess* ff = bf.flowchart.empty() ? nullptr : info.field(bf.flowchart))
            if (SceneObject* o = ff->objectOf(info.self(&c)))
                if (auto* own = o->get<Flowchart>()) f = own;
        if (!f || !f->HasBlock(name))
            problems.push_back(at + ": field '" + info.name + "." + bf.field + "': block '" + name +
                               "' does not exist");
    }

    // Checks every component of the object, then goes down into its children. Messages start with
    // the file and the object's path.
    void object(SceneObject& o) {
        std::string at = file + ": object '" + o.path() + "'";
        for (auto& c : o.components()) {
            if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->key.empty()) textKeys->insert(t->key);
            if (auto* in = dynamic_cast<InputField*>(c.get()); in && !in->placeholderKey.empty())
                textKeys->insert(in->placeholderKey);
            if (auto* img = dynamic_cast<Image*>(c.get())) picture(img->sprite, at + ": Image.sprite");
            if (auto* rr = dynamic_cast<Renderer*>(c.get())) picture(rr->sprite, at + ": Renderer.sprite");
            if (auto* b = dynamic_cast<Button*>(c.get()))
                for (size_t i = 0; i < b->onClick.size(); ++i)
                    action(b->onClick[i], at + ": Button.onClick[" + std::to_string(i) + "]");
            if (auto* in = dynamic_cast<InputField*>(c.get()))
                for (size_t i = 0; i < in->onEndEdit.size(); ++i)
                    action(in->onEndEdit[i], at + ": InputField.onEndEdit[" + std::to_string(i) + "]");
            if (auto* f = dynamic_cast<Flowchart*>(c.get()))
                for (auto& blk : f->blocks)
                    for (size_t i = 0; i < blk.steps.size(); ++i) {
                        const FlowStep& s = blk.steps[i];
                        // Steps are counted from 1 in messages, unlike the list indexes above: the
                        // first step is "step 1", the first click action "onClick[0]".
                        std::string w = at + ": block '" + blk.name + "' step " + std::to_string(i + 1);
                        if (s.kind == FlowStep::Kind::Act) action(s.action, w);
                        // Both branch targets are looked up in the flowchart that holds the step,
                        // not in the scene's. An empty target is no branch and is skipped.
                        for (const std::string* b : {&s.then, &s.otherwise})
                            if (!b->empty() && !f->HasBlock(*b))
                                problems.push_back(w + ": block '" + *b + "' does not exist");
                    }
            if (auto* an = dynamic_cast<Animator*>(c.get()))
                for (auto& ev : an->events) {
                    // An event call reads CLASS.OPERATION, split at the first dot: "Door.Open"
                    // needs a component of class Door on this same object with an operation Open.
                    // Without a dot nothing matches and the event is reported; the npos test must
                    // come before substr(dot + 1), which would otherwise wrap round to 0 and take
                    // the whole text.
                    size_t dot = ev.call.find('.');
                    bool found = false;
                    for (auto& other : o.components())
                        if (other->info() && dot != std::string::npos &&
                            other->info()->name == ev.call.substr(0, dot) && other->info()->op(ev.call.substr(dot + 1)))
                            found = true;
                    if (!found)
                        problems.push_back(at + ": Animator.events: '" + ev.call + "' is no operation on this object");
                }
            if (const ClassInfoBase* info = c->info())
                for (auto& bf : info->blockFields) blockField(*c, *info, bf, at);
            if (const ClassInfoBase* info = c->info()) {
                // Copied before the component is asked for its own blocks, so that the class info
                // shared by all its instances stays unchanged.
                std::vector<std::string> started = info->blocks;
                c->blocksStarted(started);
                for (auto& blk : started)
                    if (!flowchart || !flowchart->HasBlock(blk))
                        problems.push_back(at + ": " + info->name + " starts block '" + blk +
                                           "', which does not exist");
            }
        }
        for (auto* ch : o.children()) object(*ch);
    }
};

// Classes named by a scene's templates are used too: their copies are only made at play time.
// The text keys of templates likewise.
void collectTemplateClasses(const nlohmann::json& object, std::set<std::string>& used, std::set<std::string>& keys) {
    // Works on raw JSON and passes over anything of the wrong shape without a message. A component
    // {"type": "Text", "key": "hello"} adds Text to `used` and hello to `keys`; children are
    // handled the same way.
    if (!object.is_object()) return;
    if (auto cs = object.find("components"); cs != object.end() && cs->is_array())
        for (auto& c : *cs) {
            if (!c.is_object()) continue;
            if (c.contains("type") && c["type"].is_string()) used.insert(c["type"].get<std::string>());
            for (const char* k : {"key", "placeholderKey"})
                if (auto v = c.find(k); v != c.end() && v->is_string()) keys.insert(v->get<std::string>());
        }
    if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
        for (auto& c : *ch) collectTemplateClasses(c, used, keys);
}

// The tables against each other, against what the content and the code ask for, and against
// themselves: every key used, none missing, the same placeholders in every language.
void checkTexts(const ClassRegistry& classes, const Texts& texts, const std::set<std::string>& sceneKeys,
                std::vector<std::string>& problems) {
    // Content without tables has no keys to compare, so even the keys the code asks for are not
    // reported.
    if (texts.empty()) return;
    for (auto& p : texts.check()) problems.push_back(p);
    const std::string& source = texts.fileOf(Texts::kSource);
    // Starts from the scenes' keys and gains the code's keys in the loop, so it has to be complete
    // before the search for unused keys below.
    std::set<std::string> used = sceneKeys;
    for (const std::string& k : classes.textKeys()) {
        used.insert(k);
        if (!texts.contains(Texts::kSource, k))
            problems.push_back(source + ": key '" + k + "' is missing (the code asks for it)");
    }
    if (const auto* table = texts.table(Texts::kSource))
        for (const auto& [key, text] : *table)
            if (!used.count(key)) problems.push_back(source + ": key '" + key + "' is used by no scene and no code");
}

}  // namespace

std::vector<std::string> lintContent(const ClassRegistry& classes, const ContentLibrary& content) {
    std::vector<std::string> problems;
    std::set<std::string> used, textKeys;
    // A table that does not open is reported once here. `pictures` then stays null and the two
    // lookups come back empty, so the rest of the run goes on without picture data.
    auto opened = PictureTable::open(content.dir());
    if (!opened) problems.push_back(opened.error());
    auto pictures = opened ? *opened : nullptr;
    PictureColour colours = pictureColours(content.dir());
    PictureIsAnimal animals = pictureAnimals(content.dir());
    // Whether every scene was built and looked at: only then does a class no scene used mean one.
    bool everyScene = true;
    for (size_t i = 0; i < content.scenes().size(); ++i) {
        const SceneEntry& scene = content.scenes()[i];
        // Each scene gets fresh devices, preferences and engine, so nothing done in one scene
        // reaches the next. They are declared before the engine, which holds pointers to them
        // through `svc`, and so are destroyed after it.
        MemoryPrefs prefs;
        SimLocation loc;
        SimCompass compass;
        SimAccelerometer accel;
        SimVibrator vib;
        SimNetwork net;
        SimHttp http;
        SimQr qr;
        SimOpener opener;
        SimAudio audio;
        Settings settings;
        Services svc{&prefs, &http, &loc, &compass, &accel, &vib, &net, &qr, &opener, &audio, &settings};
        Engine e(classes, content, svc);
        // The title scene first: its kept objects (the sound player) serve every scene. A title
        // that does not build is checked (and said) once, below, with i == 0.
        if (i != 0 && !e.buildScene(content.scenes()[0].name)) break;
        if (i != 0) e.frame();  // the title's first frame: the play state and sound player are kept
        // Taken once the title is up, so that its journal errors are not reported again under each
        // later scene.
        auto errorsBefore = e.journal().entries().size();
        if (i != 0) {
            e.loadScene(scene.name);
            e.flushPendingLoad();
        } else if (!e.buildScene(scene.name)) {
            // The last journal entry is taken as the reason for the failed build.
            problems.push_back(e.journal().entries().back().text);
            everyScene = false;
            break;  // no other scene can be checked without the title
        }
        bool failed = false;
        for (size_t k = errorsBefore; k < e.journal().entries().size(); ++k)
            if (e.journal().entries()[k].kind == Event::Error) {
                problems.push_back(e.journal().entries()[k].text);
                failed = true;
            }
        // A scene that failed or gave way to another is not examined. Its classes are then not
        // collected, so the search for unused classes at the end must be called off.
        if (failed || e.activeScene() != scene.name) {
            everyScene = false;
            continue;
        }
        SceneCheck check{content, scene.file, {}, problems};
        check.pictures = pictures.get();
        check.textKeys = &textKeys;
        // A sound's name is the name of the object that carries its AudioSource. All roots are
        // searched, including those kept from the title, because the title's sound player serves
        // this scene too.
        for (auto* r : e.roots()) {
            std::vector<AudioSource*> sources;
            r->collectInChildren(sources, true);
            for (auto* s : sources) check.sounds.insert(s->object().name());
        }
        check.flowchart = e.sceneFlowchart();
        // Templates are read from the scene's JSON, as the built objects do not show them.
        if (auto t = scene.data.find("templates"); t != scene.data.end() && t->is_array())
            for (auto& tpl : *t) collectTemplateClasses(tpl, used, textKeys);
        for (auto* r : e.roots()) {
            // Serial 1 marks objects of the first load, the title. They were checked when i was 0,
            // and skipping them keeps their problems from being repeated for each scene.
            if (i != 0 && r->sceneSerial() == 1) continue;  // kept from the title scene
            check.object(*r);
            std::vector<Component*> all;
            r->collectInChildren(all, true);
            for (auto* c : all)
                if (c->info()) used.insert(c->info()->name);
        }
        // The screen after its first frames (behaviours' start steps), in every state it shows.
        e.frame();
        e.frame();
        // A start step may have moved on to another scene, whose layout would be reported under
        // the wrong file. The classes are already collected, so `everyScene` can stay true.
        if (e.activeScene() != scene.name) continue;
        for (auto& p : lintLayout(e, scene.file, colours, animals)) problems.push_back(p);
        // Every other language's words in the same boxes: a translation too long for its box is
        // found here, not on a visitor's phone.
        for (const std::string& lang : content.texts().languages()) {
            // A language the engine does not accept is skipped. Problems found after a switch
            // carry the language in front, such as "[de] ".
            if (lang == e.language() || !e.setLanguage(lang)) continue;
            e.frame();
            for (auto& p : lintLayout(e, scene.file, colours, animals)) problems.push_back("[" + lang + "] " + p);
        }
    }
    // When the document cannot be had, the check still runs, with null data and "scenes.json" as
    // the file to blame, so each data check must cope with null.
    for (const auto& d : classes.dataChecks()) {
        auto doc = content.document(d.document);  // read when the content opened
        d.check(doc ? &(*doc)->data : nullptr, doc ? (*doc)->file : "scenes.json", content.dir(), problems);
    }
    // Has to follow the scene loop, which fills `textKeys` from both objects and templates.
    checkTexts(classes, content.texts(), textKeys, problems);
    // Built-in classes may go unused; others must appear in a built scene or in a template.
    for (auto& info : classes.all())
        if (everyScene && !info->builtIn && !used.count(info->name))
            problems.push_back("class " + info->name + " is used by no scene");
    return problems;
}

}  // namespace zt
