#include "hosts/headless/explorer_watch.h"

#include <algorithm>
#include <cstdio>

#include "hosts/headless/scenario.h"
#include "hosts/headless/scenario_words.h"
#include "hosts/headless/sqlite_prefs.h"
#include "missions/mission_manager.h"
#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/engine/lookup.h"
#include "platform/engine/parts.h"
#include "platform/services/qr.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"
#include "stages/animal_encounter.h"
#include "stages/station_stage.h"

namespace zt {
namespace {

std::string valueText(const MemoryPrefs::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return "s:" + *s;
    if (auto* i = std::get_if<int32_t>(&v)) return "i:" + std::to_string(*i);
    char buf[32];
    std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(std::get<float>(v)));
    return buf;
}

std::map<std::string, std::string> prefsText(const SqlitePrefs& p) {
    std::map<std::string, std::string> out;
    for (auto& [k, v] : p.contents().values()) out[k] = valueText(v);
    return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
uint64_t mix(uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = mix(h, c);
    return mix(h, 0xff);
}

}  // namespace

// Scenes whose point is to choose where to go: leaving them is all there is to do.
bool isHub(const Engine& e, const std::string& scene) {
    return scene == e.content().scenes()[0].name || scene == scenes::kModeSelect || scene == scenes::kCourseSelect ||
           scene == scenes::kStageMap;
}

std::vector<std::string> Knowledge::describe(const View& v) const {
    std::vector<std::string> out;
    auto one = [&](const std::string& name) {
        std::string k = key(v.scene, name);
        auto f = futile.find(k);
        if (exits.count(k))
            out.push_back("#= leaves " + scenarioQuoted(v.scene) + " " + scenarioQuoted(name));
        else if (f != futile.end() && f->second)
            out.push_back("#= nothing " + scenarioQuoted(v.scene) + " " + scenarioQuoted(name));
    };
    for (const Reachable& r : v.reachable) one(r.name);
    for (const std::string& t : v.touchable) one(t);
    return out;
}

bool Knowledge::read(const std::string& line) {
    bool leaves = startsWith(line, "#= leaves "), nothing = startsWith(line, "#= nothing ");
    if (!leaves && !nothing) return false;
    std::vector<std::string> words;
    for (size_t i = line.find(' ', 3); i < line.size(); ++i) {
        if (line[i] != '"') continue;
        std::string w;
        for (++i; i < line.size() && line[i] != '"'; ++i)
            w += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
        words.push_back(w);
    }
    if (words.size() != 2) return false;
    std::string k = key(words[0], words[1]);
    if (leaves) exits.insert(k);
    futile[k] = nothing;
    return true;
}

View look(Engine& e) {
    View v;
    v.scene = e.activeScene();
    std::vector<UiItem> items;
    layoutUi(e, items);
    for (const UiItem& it : items) {
        if (it.kind != UiItem::Draw) continue;
        v.shown.push_back(it.object);
        SceneObject* o = it.object;
        bool button = o->get<Button>() != nullptr, input = o->get<InputField>() != nullptr;
        if (!button && !input) continue;
        if (!fingerReaches(items, *o)) continue;
        // Only what a scenario line can name: the path must lead back to this very object.
        std::string name = o->path();
        if (lookup::object(e, name).valueOr(nullptr) != o) continue;
        v.reachable.push_back({o, name, input && !button});
    }
    std::sort(v.shown.begin(), v.shown.end());
    for (const char* cls : {"Collider3D", "Collider2D"}) {
        const ClassInfoBase* info = e.classes().find(cls);
        if (!info) continue;
        for (Component* c : e.findAll(*info)) {
            SceneObject& o = c->object();
            if (!o.activeInHierarchy() || !c->enabled()) continue;
            std::string name = o.path();
            if (lookup::object(e, name).valueOr(nullptr) == &o) v.touchable.push_back(name);
        }
    }
    return v;
}

void Watch::learn(Engine& e, const View& now, const std::string& line) {
    bool touch = startsWith(line, "touch ");
    if (!startsWith(line, "tap ") && !startsWith(line, "type ") && !touch) return;
    // The control or world object named in the line (quoted or a bare word).
    std::string named;
    size_t at = line.find(' ') + 1;
    if (at < line.size() && line[at] == '"') {
        for (size_t i = at + 1; i < line.size() && line[i] != '"'; ++i) named += line[i] == '\\' ? line[++i] : line[i];
    } else {
        named = line.substr(at, line.find(' ', at) - at);
    }
    std::vector<std::string> candidates;
    if (touch)
        candidates = before_.touchable;
    else
        for (const Reachable& r : before_.reachable) candidates.push_back(r.name);
    for (const std::string& name : candidates) {
        bool same = name == named || (name.size() > named.size() && name.ends_with("/" + named));
        if (!same) continue;
        std::string k = Knowledge::key(before_.scene, name);
        triedAt_[k] = e.time();
        if (now.scene != before_.scene) {
            know_.exits.insert(k);
            know_.futile[k] = false;
            return;
        }
        size_t blocks = 0;
        for (auto& en : e.journal().entries()) blocks += en.kind == Event::BlockStarted;
        // Something shown or hidden, a block started, or the controls a finger can reach are
        // others (the maze's car drives off, and its controls are off until it stops).
        auto names = [](const View& v) {
            std::vector<std::string> out;
            for (const Reachable& r : v.reachable) out.push_back(r.name);
            return out;
        };
        bool changed = now.shown != before_.shown || blocks != blocksSeen_ || names(now) != names(before_);
        know_.futile[k] = !changed;
        return;
    }
}

bool Watch::wayOn(const std::string& scene, const std::string& name, bool input) const {
    std::string k = Knowledge::key(scene, name);
    if (input) return true;
    if (know_.exits.count(k)) return false;
    auto f = know_.futile.find(k);
    return f == know_.futile.end() || !f->second;
}

void Watch::frame(Engine& e) {
    // Only while a hold is being timed, and a tenth of a second apart (cheap enough).
    if (wayShown_ || (deadSince_ < 0 && buriedSince_ < 0) || e.frameCount() % 3 != 0) return;
    View v = look(e);
    if (v.scene != before_.scene) return;
    for (const Reachable& r : v.reachable) wayShown_ = wayShown_ || wayOn(v.scene, r.name, r.input);
    for (const std::string& t : v.touchable) wayShown_ = wayShown_ || wayOn(v.scene, t, false);
}

bool Watch::triedSince(const View& v, double since) const {
    auto tried = [&](const std::string& name) {
        std::string k = Knowledge::key(v.scene, name);
        if (know_.exits.count(k)) return true;
        auto t = triedAt_.find(k);
        auto f = know_.futile.find(k);
        return t != triedAt_.end() && t->second >= since && f != know_.futile.end() && f->second;
    };
    return std::all_of(v.reachable.begin(), v.reachable.end(), [&](const Reachable& r) { return tried(r.name); }) &&
           std::all_of(v.touchable.begin(), v.touchable.end(), tried);
}

std::optional<Violation> Watch::after(ScenarioSession& s, const std::string& line) {
    Engine* e = s.engine();
    SqlitePrefs* p = s.prefs();
    if (!e || !p) return std::nullopt;
    bool restarted = startsWith(line, "kill") || startsWith(line, "restart") || startsWith(line, "start");
    if (restarted)
        errorsSeen_ = 0, blocksSeen_ = 0, deadSince_ = emptySince_ = heldSince_ = buriedSince_ = -1, sounds_.clear(),
        triedAt_.clear(), wayShown_ = false;

    // Nothing logged as an error (content faults included).
    const auto& entries = e->journal().entries();
    for (size_t i = errorsSeen_; i < entries.size(); ++i)
        if (entries[i].kind == Event::Error) {
            errorsSeen_ = entries.size();
            return Violation{
                "error: " + entries[i].text, "the game logged an error: " + entries[i].text, {"expect errors 0"}};
        }
    errorsSeen_ = entries.size();

    View now = look(*e);
    if (!restarted) learn(*e, now, line);
    size_t blocks = 0;
    for (auto& en : entries) blocks += en.kind == Event::BlockStarted;
    blocksSeen_ = blocks;
    bool left = restarted || now.scene != before_.scene;
    const std::string sceneBefore = before_.scene;
    bool tapped = startsWith(line, "tap ");
    before_ = now;
    scenes_.insert(now.scene);

    auto v = checkProgress(s, tapped, restarted, left);
    prefs_ = prefsText(*p);
    if (v) return v;

    uint64_t h = mix(0xcbf29ce484222325ull, now.scene);
    for (auto& r : now.reachable) h = mix(h, r.name);
    for (auto& k : cleared_) h = mix(h, k);
    for (int n : finished_) h = mix(h, static_cast<uint64_t>(n));
    states_.insert(h);

    if (restarted) return std::nullopt;
    if (auto s = checkSounds(*e, now.scene, sceneBefore)) return s;
    return checkStuck(*e, now);
}

std::optional<Violation> Watch::checkProgress(ScenarioSession& s, bool tapped, bool restarted, bool left) {
    Engine& e = *s.engine();
    SqlitePrefs& p = *s.prefs();
    auto stored = prefsText(p);

    // A clear the player was told about is saved by the time the scene is left.
    if (!announcedKey_.empty() && left) {
        std::string key = announcedKey_;
        announcedKey_.clear();
        if (!isTrue(p, key))
            return Violation{
                "unsaved clear: " + key,
                "the encounter said every answer was right, but \"" + key + "\" was not saved when the scene was left",
                {"expect pref " + scenarioQuoted(key) + " True"}};
    }
    if (auto* enc = e.findFirst<AnimalEncounter>(); enc && enc->solved() && !isTrue(p, enc->traits().clearKey))
        announcedKey_ = enc->traits().clearKey;

    // A reset the player asked for empties the store at once: every key of the progress seen
    // (the clears, and the draws of the missions finished) is gone after a tap; anything else
    // that takes a clear away loses progress. (Mission Mode alone, with no station cleared, is
    // progress too: after a reset its missions are drawn and played afresh.)
    std::vector<std::string> progress(cleared_.begin(), cleared_.end());
    for (int n : finished_) progress.emplace_back(keys::kMissionDrawn[n - 1]);
    bool reset = tapped && stored.size() < prefs_.size() && !progress.empty() &&
                 std::none_of(progress.begin(), progress.end(), [&](const std::string& k) { return p.hasKey(k); });
    if (reset) {
        cleared_.clear();
        finished_.clear();
    }
    for (const std::string& k : cleared_)
        if (!isTrue(p, k))
            return Violation{"lost clear: " + k,
                             "\"" + k + "\" was \"True\" and is now not, without a reset",
                             {"expect pref " + scenarioQuoted(k) + " True"}};
    for (auto& [k, v] : stored)
        if (v == "s:True") cleared_.insert(k);

    // A finished mission is finished for good: coming back to Mission Mode (or to the game)
    // must not bring it back into play.
    // (Judged at every step: the run may draw it again a frame after the scene is entered.)
    auto* mm = e.findFirst<MissionManager>();
    if (mm)
        for (int n : finished_)
            if (p.getInt(keys::kMissionStarted[n - 1]) == 1)
                return Violation{
                    "mission counted again: " + std::to_string(n),
                    "mission " + std::to_string(n) + " reached its result, and it is in progress (again, or still)",
                    {"expect pref " + scenarioQuoted(keys::kMissionStarted[n - 1]) + " 0"}};
    if (mm && left) {
        if (mm->score != p.getInt(keys::kScore))
            return Violation{"resume: Mission Mode score",
                             "Mission Mode resumed with score " + std::to_string(mm->score) + ", the store holds " +
                                 std::to_string(p.getInt(keys::kScore)),
                             {"expect field MissionManager.score " + std::to_string(p.getInt(keys::kScore))}};
    }
    if (mm && mm->result && mm->result->activeInHierarchy())
        if (int n = MissionManager::MissionNumber(mm->curGame.get())) finished_.insert(n);
    if (mm && mm->pScore > 0 && p.getInt(keys::kScore) > 8 * mm->pScore)
        return Violation{"score beyond the missions",
                         "the score " + std::to_string(p.getInt(keys::kScore)) +
                             " is more than the eight missions can give (" + std::to_string(8 * mm->pScore) + ")",
                         {}};
    // What is stored reads back as the game wrote it: the score is a whole number.
    if (p.hasKey(keys::kScore) && p.contents().typeOf(keys::kScore) != 'i')
        return Violation{"store: score type", "the stored score is not a whole number", {}};
    int inPlay = 0;
    for (int n = 0; n < 8; ++n)
        if (p.getInt(keys::kMissionStarted[n]) == 1) {
            ++inPlay;
            if (p.getInt(keys::kMissionDrawn[n]) != 1)
                return Violation{
                    "store: mission in play not drawn",
                    std::string(keys::kMissionStarted[n]) + " is set but " + keys::kMissionDrawn[n] + " is not",
                    {}};
        }
    if (inPlay > 1) return Violation{"store: two missions in play", "more than one mission is in progress", {}};
    (void)restarted;
    return std::nullopt;
}

// Whether the scene has a task of its own that is not done yet, from the game's tables: an
// encounter not yet solved, a stage whose station is not cleared, a Mission Mode run not
// finished. Other scenes (guidance, scanners, choices) have no task to be stuck in.
static bool taskOpen(Engine& e) {
    if (auto* enc = e.findFirst<AnimalEncounter>()) return !enc->solved() && !isTrue(e.prefs(), enc->traits().clearKey);
    if (auto* st = e.findFirst<StationStage>()) return !isTrue(e.prefs(), st->traits().clearKey);
    if (e.findFirst<MissionManager>()) return e.prefs().getInt(keys::kMissionModeClear) != 1;
    return false;
}

// What a dead end is named after: the scene, and in Mission Mode the mission whose game is on
// screen (held inside a mission's game and held between missions are different faults).
static std::string deadEndSubject(Engine& e, const std::string& scene) {
    if (auto* mm = e.findFirst<MissionManager>(); mm && mm->curGame && mm->curGame->activeInHierarchy())
        if (int n = MissionManager::MissionNumber(mm->curGame.get()); n > 0)
            return scene + ", mission " + std::to_string(n);
    return scene;
}

// A looping sound belongs to the scene it was started in (when it began during a step that
// changed scenes, to either). One started in a hub (the title's music) may carry on through the
// menus; any other stops when its scene is left.
std::optional<Violation> Watch::checkSounds(Engine& e, const std::string& scene, const std::string& before) {
    std::map<std::string, std::pair<std::string, std::string>> playing;
    if (const ClassInfoBase* info = e.classes().find("AudioSource"))
        for (Component* c : e.findAll(*info)) {
            auto* a = static_cast<AudioSource*>(c);
            if (!a->loop || !a->isPlaying()) continue;
            std::string name = c->object().path();
            auto was = sounds_.find(name);
            playing[name] = was != sounds_.end() ? was->second : std::make_pair(before.empty() ? scene : before, scene);
        }
    sounds_ = playing;
    for (auto& [name, owner] : sounds_) {
        auto& [a, b] = owner;
        if (scene == a || scene == b || isHub(e, a) || isHub(e, b)) continue;
        return Violation{
            "sound outlives its scene: " + name,
            "the looping sound " + name + " started in " + (a == b ? a : a + " or " + b) + " still plays in " + scene,
            {"expect silent " + scenarioQuoted(name)}};
    }
    return std::nullopt;
}

std::optional<Violation> Watch::checkStuck(Engine& e, const View& v) {
    double t = e.time();
    // Every scene offers a control a finger can reach (after waiting through what plays).
    if (v.reachable.empty() && !e.services().qr->running()) {
        if (emptySince_ < 0) emptySince_ = t;
        if (t - emptySince_ >= kStuckSeconds)
            return Violation{"nothing to touch: " + v.scene,
                             "for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s no control in " + v.scene +
                                 " could be reached by a finger",
                             {}};
    } else {
        emptySince_ = -1;
    }
    // A dead end: the only controls a finger can reach, and the world objects it can touch,
    // leave the scene or change nothing, while the scene's task is not done (a scanner waiting
    // for a code is a way on).
    bool dead = !v.reachable.empty() && !e.services().qr->running() && taskOpen(e);
    std::string ways;
    auto way = [&](const std::string& name, bool input) {
        std::string k = Knowledge::key(v.scene, name);
        auto f = know_.futile.find(k);
        bool exit = know_.exits.count(k) != 0;
        // Typing is always a way on (what is typed may be the answer).
        if (input || (!exit && (f == know_.futile.end() || !f->second))) dead = false;
        ways += (ways.empty() ? "" : ", ") + name +
                (exit                                   ? " (leaves)"
                 : f != know_.futile.end() && f->second ? " (changes nothing)"
                                                        : " (stays)");
    };
    for (const Reachable& r : v.reachable) way(r.name, r.input);
    for (const std::string& t : v.touchable) way(t, false);
    // A way on shown at some frame of the line, gone again by its end, was a way on too.
    bool wayShown = wayShown_;
    wayShown_ = false;
    if (wayShown) dead = false;
    // Never held: outside the hubs some reachable control leaves the scene (one not yet pressed
    // here may), for 30 s while the explorer presses every one in turn.
    bool held = !v.reachable.empty() && !isHub(e, v.scene) && !e.services().qr->running();
    for (const Reachable& r : v.reachable) {
        std::string k = Knowledge::key(v.scene, r.name);
        if (know_.exits.count(k) || !know_.futile.count(k)) held = false;
    }
    if (!held) {
        heldSince_ = -1;
    } else {
        if (heldSince_ < 0) heldSince_ = t;
        if (t - heldSince_ >= kStuckSeconds)
            return Violation{"no way out: " + v.scene,
                             "in " + v.scene + " no control a finger can reach leads out of it for " +
                                 std::to_string(static_cast<int>(kStuckSeconds)) + " s: " + ways,
                             {},
                             know_.describe(v)};
    }
    // Covered for good: controls the scene offers lie under a picture, and nothing a finger can
    // reach (but leaving) takes it away, for 30 s while the explorer presses every one in turn.
    std::vector<UiItem> items;
    layoutUi(e, items);
    std::string coveredName, coverName;
    for (const UiItem& it : items) {
        SceneObject* o = it.object;
        if (it.kind != UiItem::Draw || !(o->get<Button>() || o->get<InputField>())) continue;
        if (auto* b = o->get<Button>(); b && (!b->interactable || !b->enabled())) continue;
        if (fingerReaches(items, *o)) continue;
        TouchTarget at = touchTargetAt(items, it.rect.cx, it.rect.cy);
        if (!at.picture || at.picture == o) continue;
        std::string name = o->path();
        if (lookup::object(e, name).valueOr(nullptr) != o) continue;
        coveredName = name, coverName = at.picture->path();
        break;
    }
    // (Outside the hubs, nothing reachable that stays in the scene does anything, and no world
    // object touched does anything either: a panel whose own button cannot close it.)
    bool buried = !coveredName.empty() && !isHub(e, v.scene) && !e.services().qr->running();
    for (const Reachable& r : v.reachable) {
        std::string k = Knowledge::key(v.scene, r.name);
        if (know_.exits.count(k)) continue;
        auto f = know_.futile.find(k);
        if (r.input || f == know_.futile.end() || !f->second) buried = false;
    }
    for (const std::string& t : v.touchable) {
        auto f = know_.futile.find(Knowledge::key(v.scene, t));
        if (f == know_.futile.end() || !f->second) buried = false;
    }
    if (wayShown) buried = false;
    if (!buried) {
        buriedSince_ = -1;
    } else {
        if (buriedSince_ < 0) buriedSince_ = t;
        if (t - buriedSince_ >= kStuckSeconds && triedSince(v, buriedSince_))
            return Violation{"covered for good: " + v.scene + " by " + coverName,
                             "in " + v.scene + " " + coveredName + " lies under " + coverName +
                                 " and nothing a finger can reach takes it away: " + ways,
                             {"expect touchable " + scenarioQuoted(coveredName)},
                             know_.describe(v)};
    }
    if (!dead) {
        deadSince_ = -1;
        return std::nullopt;
    }
    if (deadSince_ < 0) deadSince_ = t;
    if (t - deadSince_ < kStuckSeconds || !triedSince(v, deadSince_)) return std::nullopt;
    return Violation{"dead end: " + deadEndSubject(e, v.scene),
                     "in " + v.scene + " nothing a finger can reach moves the game on for " +
                         std::to_string(static_cast<int>(kStuckSeconds)) + " s: " + ways,
                     {},
                     know_.describe(v)};
}

}  // namespace zt
