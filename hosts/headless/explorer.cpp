#include "hosts/headless/explorer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <type_traits>

#include "hosts/headless/explorer_solver.h"
#include "hosts/headless/explorer_watch.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/scenario_words.h"
#include "hosts/headless/sqlite_prefs.h"
#include "location/station_gps.h"
#include "missions/mission_codes.h"
#include "missions/mission_manager.h"
#include "missions/mission_stop_and_go.h"
#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/lookup.h"
#include "platform/engine/parts.h"
#include "platform/services/qr.h"
#include "platform/ui/controls.h"
#include "shell/pref_keys.h"
#include "shell/qr_decode_test.h"
#include "stages/answer_checker.h"

namespace zt {
namespace {

using Clock = std::chrono::steady_clock;

std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// The store as scenario lines that write it back.
std::vector<std::string> prefsLines(const SqlitePrefs& p) {
    std::vector<std::string> out;
    for (auto& [k, v] : p.contents().values()) {
        if (auto* s = std::get_if<std::string>(&v))
            out.push_back("prefs set " + scenarioQuoted(k) + " string " + scenarioQuoted(*s));
        else if (auto* i = std::get_if<int32_t>(&v))
            out.push_back("prefs set " + scenarioQuoted(k) + " int " + std::to_string(*i));
        else
            out.push_back("prefs set " + scenarioQuoted(k) + " float " + num(std::get<float>(v)));
    }
    return out;
}

// One game being played: a scenario session and the watch over it.
struct Game {
    Game(const ClassRegistry& c, const ContentLibrary& ct, const Settings& st, Knowledge& k)
        : watch(k), session(c, ct, st, nowhere, watching(watch)) {}
    // Runs one line; a violation, or nothing. `failed` gets the message when the line itself
    // could not run.
    std::optional<Violation> run(const std::string& line, std::string& failed) {
        failed.clear();
        if (auto done = session.run(line); !done) {
            failed = done.error();
            return std::nullopt;
        }
        return watch.after(session, line);
    }
    static ScenarioOptions watching(Watch& w) {
        ScenarioOptions o;
        o.afterFrame = [&w](Engine& e) { w.frame(e); };
        return o;
    }
    std::ostream nowhere{nullptr};
    Watch watch;
    ScenarioSession session;
};

// Every code the game knows: the stations' form codes, the missions' codes, the recovery code,
// and one that belongs to nothing.
std::vector<std::string> knownCodes() {
    std::vector<std::string> codes;
    for (const auto& f : QRDecodeTest::kForms) codes.push_back(f.payload);
    for (int n = 1; n <= 8; ++n) codes.push_back("Mission" + std::to_string(n));
    for (const char* c : {"M5Play", "M5Clear", "Recovery", "zootrail-nothing"}) codes.push_back(c);
    return codes;
}

// Whether, after the lines, some way of at most four taps (each followed by 6 s) reaches a hub
// (the title, the mode and course choices, the stage map). Each way is a replay: no other game
// may be running meanwhile (the game's singletons are process-wide).
bool hubWithinTaps(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
                   const Knowledge& know, const std::vector<std::string>& base, long& replays) {
    constexpr int kBudget = 400;
    constexpr size_t kTaps = 4;
    std::deque<std::vector<std::string>> ways{{}};
    for (int tried = 0; !ways.empty() && tried < kBudget; ++tried) {
        std::vector<std::string> way = std::move(ways.front());
        ways.pop_front();
        ++replays;
        Knowledge k = know;
        Game g(classes, content, settings, k);
        // The base replays lines that ran before; one that fails now fails as it did then.
        for (const std::string& line : base) static_cast<void>(g.session.run(line));
        bool ok = true;
        for (const std::string& line : way) ok = ok && g.session.run(line).ok();
        Engine* e = g.session.engine();
        if (!ok || !e) continue;
        View v = look(*e);
        if (isHub(*e, v.scene)) return true;
        if (way.size() >= 2 * kTaps) continue;
        for (const Reachable& r : v.reachable) {
            if (r.input) continue;
            auto next = way;
            next.push_back("tap " + scenarioQuoted(r.name));
            next.push_back("wait 6");
            ways.push_back(std::move(next));
        }
    }
    return false;
}

class Explorer {
public:
    Explorer(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
             const ExploreOptions& opt, std::ostream& out)
        : classes_(classes),
          content_(content),
          settings_(settings),
          opt_(opt),
          out_(out),
          rng_(opt.seed),
          codes_(knownCodes()) {}

    int run(ExploreFigures& fig) {
        auto began = Clock::now();
        long limit = opt_.steps > 0 ? opt_.steps : (opt_.minutes > 0 ? -1 : 2000);
        newVisitor();
        long step = 0;
        while (limit < 0 || step < limit) {
            if (opt_.minutes > 0 && std::chrono::duration<double>(Clock::now() - began).count() >= opt_.minutes * 60.0)
                break;
            ++step;
            if (stepsInVisit_ >= kVisitSteps) newVisitor();
            std::vector<std::string> lines = choose();
            for (const std::string& line : lines) {
                std::string failed;
                auto v = runLine(line, failed);
                if (!failed.empty()) {
                    // The explorer only does what a player can: a line that cannot run is its
                    // own mistake, reported and skipped.
                    out_ << "explorer: step " << step << ": '" << line << "' could not run: " << failed << "\n";
                    history_.pop_back();
                    continue;
                }
                if (v) report(*v, step, began);
            }
            ++stepsInVisit_;
            if (opt_.steps == 0 && step % 1000 == 0) out_ << "explorer: " << step << " steps\n" << std::flush;
        }
        fig.steps = step;
        fig.seconds = std::chrono::duration<double>(Clock::now() - began).count();
        collect();
        fig.kills = kills_, fig.restarts = restarts_, fig.replays = replays_;
        fig.scenes = scenes_.size(), fig.states = states_;
        fig.gameSeconds = gameSeconds_;
        fig.violations = violations_, fig.known = known_;
        out_ << "explorer: seed " << opt_.seed << ": " << fig.steps << " steps in " << num(fig.seconds) << " s, "
             << num(fig.gameSeconds) << " s of game time, " << fig.scenes << " scenes visited, " << fig.states
             << " distinct states, " << fig.kills << " kills, " << fig.restarts << " restarts, " << visitors_
             << " visitors, " << fig.violations << " violation(s), " << fig.known << " known\n";
        for (const auto& s : scenes_) out_ << "  scene " << s << "\n";
        return violations_ > 0 ? 1 : 0;
    }

private:
    static constexpr long kVisitSteps = 4000;  // a new visitor (an empty store) after so many steps

    // Something an earlier visitor achieved: a key the game set to "True".
    struct Achieved {
        std::vector<std::string> store;  // the store (as `prefs set` lines) just after it
        size_t depth = 0;                // the keys holding "True" in it
        long times = 0;
    };

    void collect() {
        if (!game_) return;
        for (auto& s : game_->watch.scenes()) scenes_.insert(s);
        states_ += game_->watch.states();
        if (Engine* e = game_->session.engine()) gameSeconds_ += e->time();
    }

    void newVisitor() {
        collect();
        game_ = std::make_unique<Game>(classes_, content_, settings_, know_);
        history_.clear();
        restartAt_.clear();
        stepsInVisit_ = 0;
        ++visitors_;
        heading_ = "heading 0", accel_ = "accel 0 0 -1", reach_ = "reach lan", fix_.clear();
        std::vector<std::string> lines{"seed " + std::to_string(opt_.seed + visitors_), "prefs clear"};
        // Every other visitor comes back. Half of them bring the store of a visitor before
        // them, as it stood when that one had just achieved something (a key the game set to
        // "True": a station cleared, one of its games played, an answer kept), the rarer
        // achievements first: so the run goes on from where a visitor stopped (the phone died
        // in the AR after a station's games, before its quiz), deeper than one visit reaches.
        // The others come from an earlier day: the first stations cleared, the first-time
        // notices seen (what the game itself stores for them).
        if (uniform() < 0.5) {
            if (!achieved_.empty() && uniform() < 0.5) {
                const Achieved& a = rareAchievement();
                lines.insert(lines.end(), a.store.begin(), a.store.end());
            } else {
                int cleared = static_cast<int>(pick(7));
                for (int i = 0; i < cleared; ++i)
                    lines.push_back("prefs set " + scenarioQuoted(keys::kStationClear[i]) + " string True");
                if (cleared > 0) lines.push_back("prefs set " + scenarioQuoted(keys::kRabbitOxClear) + " string true");
                lines.push_back("prefs set " + scenarioQuoted(keys::kArTest) + " string True");
                lines.push_back("prefs set " + scenarioQuoted(keys::kWarning) + " int 1");
                lines.push_back("prefs set " + scenarioQuoted(keys::kArWarning) + " int 1");
            }
        }
        lines.push_back("start");
        lines.push_back(releaseReply());
        std::string failed;
        arriving_ = true;
        for (const std::string& line : lines) {
            if (line == "start") restartAt_.push_back({history_.size(), {}, {}});
            auto v = runLine(line, failed);
            if (v) report(*v, 0, Clock::now());
        }
        // What the visitor brought is no achievement of theirs.
        arriving_ = false;
        trueKeys_ = keysTrue();
    }

    // The store's keys holding "True".
    std::set<std::string> keysTrue() const {
        std::set<std::string> out;
        if (const SqlitePrefs* p = game_->session.prefs())
            for (auto& [k, v] : p->contents().values())
                if (auto* str = std::get_if<std::string>(&v); str && *str == keys::kTrue) out.insert(k);
        return out;
    }

    // After a line: a key newly "True" is an achievement; the store is kept as it stands, unless
    // one kept for it earlier held more (the deepest progress it was made with stays).
    void noteAchievements() {
        std::set<std::string> now = keysTrue();
        for (const std::string& k : now)
            if (!trueKeys_.count(k)) {
                Achieved& a = achieved_[k];
                if (now.size() >= a.depth) a.store = prefsLines(*game_->session.prefs()), a.depth = now.size();
                ++a.times;
            }
        trueKeys_ = std::move(now);
    }

    // An achievement drawn with a weight of one over how often it was made.
    const Achieved& rareAchievement() {
        double total = 0;
        for (auto& [k, a] : achieved_) total += 1.0 / static_cast<double>(a.times);
        double r = uniform() * total;
        for (auto& [k, a] : achieved_) {
            r -= 1.0 / static_cast<double>(a.times);
            if (r < 0) return a;
        }
        return achieved_.rbegin()->second;
    }

    std::optional<Violation> runLine(const std::string& line, std::string& failed) {
        if (line == "kill" || line == "restart") {
            // What a replay from here needs: the store and the devices as they are.
            Checkpoint c{history_.size(), prefsLines(*game_->session.prefs()), {heading_, accel_, reach_, fix_}};
            if (Engine* e = game_->session.engine()) gameSeconds_ += e->time();
            restartAt_.push_back(std::move(c));
            ++(line == "kill" ? kills_ : restarts_);
        }
        if (line.rfind("heading", 0) == 0) heading_ = line;
        if (line.rfind("accel", 0) == 0) accel_ = line;
        if (line.rfind("reach", 0) == 0) reach_ = line;
        if (line.rfind("fix", 0) == 0) fix_ = line;
        history_.push_back(line);
        size_t keysBefore = game_->session.prefs() ? game_->session.prefs()->contents().values().size() : 0;
        std::string sceneBefore = game_->session.engine() ? game_->session.engine()->activeScene() : "";
        auto v = game_->run(line, failed);
        if (!arriving_) noteAchievements();
        if (line.rfind("tap ", 0) == 0 && game_->session.engine() &&
            game_->session.engine()->activeScene() != sceneBefore)
            exitTo_[Knowledge::key(sceneBefore, line.substr(5, line.size() - 6))] =
                game_->session.engine()->activeScene();
        if (line.rfind("tap ", 0) == 0 && game_->session.prefs() &&
            game_->session.prefs()->contents().values().size() + 2 < keysBefore)
            destructive_.insert(Knowledge::key(sceneBefore, line.substr(5, line.size() - 6)));
        if (opt_.trace)
            if (Engine* e = game_->session.engine()) out_ << "[" << e->activeScene() << "] " << line << "\n";
        return v;
    }

    // ---------------------------------------------------------------- choosing a step

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    template <class T>
    const T& any(const std::vector<T>& v) {
        return v[pick(v.size())];
    }

    std::vector<std::string> choose() {
        Engine& e = *game_->session.engine();
        View v = look(e);
        const std::string& scene = v.scene;
        std::vector<const Reachable*> ways, exits;
        for (const Reachable& r : v.reachable)
            (know_.exits.count(Knowledge::key(scene, r.name)) ? exits : ways).push_back(&r);
        // Not every visit is an attentive one: some visitors dawdle over what they have seen
        // many times (and are held where a scene holds them: the O/X quiz before its Back).
        if (scene != lastScene_)
            lastScene_ = scene, stepsInScene_ = 0, shownBefore_.clear(), fresh_.clear(), seenInScene_.clear(),
            attentive_ = uniform() < 0.7;
        ++stepsInScene_;
        // Something not seen before in this visit of the scene (the next game's controls, the
        // sliding puzzle's tiles) is progress: the visitor's patience starts again.
        ++stepsSinceNew_;
        for (const Reachable& r : v.reachable)
            if (seenInScene_.insert(r.name).second) stepsSinceNew_ = 0;
        for (const std::string& t : v.touchable)
            if (seenInScene_.insert(t).second) stepsSinceNew_ = 0;
        // What the game just put in front of the visitor (a prompt's choices, the button that
        // shows once the target is reached, the next panel's controls): controls reachable now
        // that were not at the previous step in this scene. A visitor answers those first.
        {
            std::set<std::string> now;
            for (const Reachable& r : v.reachable) now.insert(r.name);
            if (now != shownBefore_) {
                std::set<std::string> appeared;
                for (const std::string& n : now)
                    if (!shownBefore_.count(n)) appeared.insert(n);
                // The scene's first view, or a panel gone that had covered the rest, is not a
                // prompt: only a few controls that appeared are.
                if (stepsInScene_ > 1 && !appeared.empty() && appeared.size() <= 4)
                    fresh_ = std::move(appeared);
                else
                    std::erase_if(fresh_, [&](const std::string& n) { return !now.count(n); });
                shownBefore_ = std::move(now);
            }
        }
        auto targets = walkPoints(e);
        bool scanning = e.services().qr->running();

        ++visits_[scene];
        // The phone ends the game, or the player quits it, at any moment.
        double fate = uniform();
        if (fate < 0.003) return {"kill", releaseReply()};
        if (fate < 0.004) return {"restart", releaseReply()};

        // A player who has started the sliding puzzle keeps at it to the end, nearly always,
        // also while the rest of the scene seems stuck (its pass button, shown meanwhile, is no
        // prompt to them).
        auto move = slidingPuzzleMove(e);
        bool keepsAt = move.has_value();
        if (move && uniform() < 0.98)
            return move->empty() ? std::vector<std::string>{"frames 8"}
                                 : std::vector<std::string>{"touch " + scenarioQuoted(*move), "frames 8"};

        // Something seems stuck: try every way on before judging (walk, wait, scan, press every
        // control and touch every world object that stays in the scene, in turn).
        if (game_->watch.suspicious()) {
            double r = uniform();
            if (!targets.empty() && r < 0.3) return walk(targets, true);
            if (scanning && r < 0.5) return {"scan " + scenarioQuoted(code(e))};
            std::vector<std::pair<std::string, std::vector<std::string>>> tries;
            tries.reserve(ways.size() + v.touchable.size());
            for (const Reachable* w : ways) tries.push_back({Knowledge::key(scene, w->name), press(*w)});
            for (const std::string& t : v.touchable)
                if (!know_.exits.count(Knowledge::key(scene, t)))
                    tries.push_back({Knowledge::key(scene, t), {"touch " + scenarioQuoted(t)}});
            if (!tries.empty() && r < 0.85) {
                // The one tried longest ago first.
                auto next = tries.begin();
                for (auto w = tries.begin(); w != tries.end(); ++w)
                    if (lastPress_[w->first] < lastPress_[next->first]) next = w;
                lastPress_[next->first] = ++pressClock_;
                return next->second;
            }
            return {"wait 3"};
        }

        struct Option {
            double weight;
            std::function<std::vector<std::string>()> make;
        };
        std::vector<Option> options;
        // Controls pressed less often come first, what the game just showed before them; a
        // control that emptied the store (a reset) is pressed rarely.
        // A way out to a scene seen less often is taken sooner (the explorer seeks what it has
        // not seen).
        auto favour = [&](const std::vector<const Reachable*>& list, double scale) {
            for (const Reachable* r : list) {
                std::string k = Knowledge::key(scene, r->name);
                double w = scale / (1.0 + std::sqrt(static_cast<double>(presses_[k])));
                if (attentive_ && fresh_.count(r->name) && !keepsAt) w += 150.0 / static_cast<double>(fresh_.size());
                if (destructive_.count(k)) w *= 0.02;
                if (auto to = exitTo_.find(k); to != exitTo_.end())
                    w /= 1.0 + 2.0 * static_cast<double>(visits_[to->second]) / static_cast<double>(visits_[scene] + 1);
                options.push_back({w, [this, r, k] {
                                       fresh_.clear();
                                       ++presses_[k];
                                       lastPress_[k] = ++pressClock_;
                                       return press(*r);
                                   }});
            }
        };
        // In the title, the mode and course choices and the stage map, leaving is the point.
        bool hub = isHub(e, scene);
        favour(ways, (hub ? 40.0 : 100.0) / static_cast<double>(std::max<size_t>(1, ways.size())));
        // Elsewhere, leaving grows likelier the longer nothing new shows, and is the main thing
        // to do where nothing else can be pressed or touched. A guidance scene (a target to walk to) is the
        // visitor's plan: they walk there and look around before giving up, so leaving grows
        // slower there.
        bool guided = !hub && !targets.empty();
        double leave = hub || (ways.empty() && v.touchable.empty())
                           ? 100.0
                           : std::min(50.0, 2.0 + static_cast<double>(stepsSinceNew_) / (guided ? 40.0 : 10.0));
        favour(exits, leave / static_cast<double>(std::max<size_t>(1, exits.size())));
        // While a line of dialogue is up (a station's "…를 만나러 가 볼까요?" before its guidance
        // loads, a stage's "그림 완성!" before its next game) a visitor mostly reads it to the end.
        if (auto* f = e.findFirst<Flowchart>(); f && f->sayPanel && f->sayPanel->activeInHierarchy())
            options.push_back({hub ? 150.0 : 60.0, [] { return std::vector<std::string>{"wait 1"}; }});
        // Where no control but leaving is offered, the world objects are what there is to do.
        if (!v.touchable.empty())
            options.push_back({ways.empty() ? 30.0 : 6.0,
                               [&] { return std::vector<std::string>{"touch " + scenarioQuoted(any(v.touchable))}; }});
        if (scanning)
            options.push_back({25, [&] { return std::vector<std::string>{"scan " + scenarioQuoted(code(e))}; }});
        if (!targets.empty()) options.push_back({guided ? 60.0 : 12.0, [&] { return walk(targets, uniform() < 0.8); }});
        // In a menu a player mostly chooses; elsewhere turning, shaking and waiting matter more.
        double idle = hub && !v.reachable.empty() ? 0.2 : 1.0;
        options.push_back(
            {2 * idle, [&] { return std::vector<std::string>{"heading " + num(static_cast<double>(pick(360)))}; }});
        options.push_back({2 * idle, [&] {
                               return std::vector<std::string>{
                                   "accel " + num(std::round((uniform() - 0.5) * 120) / 100) + " " +
                                       num(std::round((uniform() - 0.5) * 120) / 100) + " -1",
                                   "frames " + num(static_cast<double>(1 + pick(10))), "accel 0 0 -1"};
                           }});
        options.push_back({10 * idle, [&] {
                               static const char* const kWaits[] = {"0.2", "0.5", "1", "2", "2.5", "3", "5", "8"};
                               return std::vector<std::string>{std::string("wait ") + kWaits[pick(8)]};
                           }});
        options.push_back(
            {4 * idle, [&] { return std::vector<std::string>{"frames " + num(static_cast<double>(1 + pick(5)))}; }});
        options.push_back(
            {0.4, [&] { return std::vector<std::string>{uniform() < 0.5 ? "reach none" : "reach lan"}; }});
        double total = 0;
        for (auto& o : options) total += o.weight;
        double r = uniform() * total;
        for (auto& o : options) {
            if (r < o.weight) return o.make();
            r -= o.weight;
        }
        return options.back().make();
    }

    // The park's server answers the release check each time the game starts: mostly with the
    // station radius limit in force, sometimes lifted, sometimes not at all.
    std::string releaseReply() {
        double r = uniform();
        return std::string("reply POST release/release_check_quillbrook.php ") + (r < 0.8   ? "1"
                                                                                  : r < 0.9 ? "\"0;\""
                                                                                            : "error");
    }

    // Where a player walks: every live guidance target, and the point the station guidance drew.
    static std::vector<lookup::Target> walkPoints(Engine& e) {
        auto out = lookup::targets(e);
        for (const StationGpsMember& m : kStationGps)
            if (const ClassInfoBase* info = e.classes().find(m.className))
                for (Component* c : e.findAll(*info)) {
                    TargetGPS t = static_cast<StationGps*>(c)->target();
                    if (c->object().activeInHierarchy() && (t.targetLat != 0 || t.targetLon != 0))
                        out.push_back({m.className, c, t.targetLat, t.targetLon});
                }
        return out;
    }

    std::vector<std::string> press(const Reachable& r) {
        if (!r.input) return {"tap " + scenarioQuoted(r.name)};
        return {"type " + scenarioQuoted(r.name) + " " + scenarioQuoted(answerFor(r.object))};
    }

    std::vector<std::string> walk(const std::vector<lookup::Target>& targets, bool to) {
        const lookup::Target& t = any(targets);
        // Away: a few hundred metres off, as a player who wanders.
        double lat = to ? t.lat : t.lat + 0.002 + uniform() * 0.004, lon = to ? t.lon : t.lon - 0.003;
        return {"fix " + num(lat) + " " + num(lon), "wait 0.5"};
    }

    // The code a player scans: mostly the one the game waits for, else any other it knows.
    std::string code(Engine& e) {
        if (auto* mm = e.findFirst<MissionManager>(); mm && uniform() < 0.6) {
            using namespace mission_codes;
            if (mm->curHp == 0) return kRecovery;
            int n = MissionManager::MissionNumber(mm->curGame.get());
            if (auto* m5 = mm->game<MissionStopAndGo>(); n == 5 && m5)
                return kMission5Steps[!m5->m5guide ? 0 : !m5->mission5Start ? 1 : 2];
            if (n > 0) return kMission[n - 1];
        }
        return any(codes_);
    }

    // Right and wrong answers from the content: the accepted answers of the checker watching
    // the field, else a text shown in the scene, else something wrong.
    std::string answerFor(SceneObject* field) {
        Engine& e = *game_->session.engine();
        std::vector<std::string> right;
        if (const ClassInfoBase* info = e.classes().find("InputFieldAnserChecker"))
            for (Component* c : e.findAll(*info)) {
                auto* chk = static_cast<InputFieldAnserChecker*>(c);
                if (chk->_inputField && &chk->_inputField->object() == field) right = chk->answers;
                for (size_t i = 0; i < chk->multiInput.size() && i < chk->answerList.size(); ++i)
                    if (chk->multiInput[i] && &chk->multiInput[i]->object() == field)
                        right = chk->answerList[i].multiAnswers;
            }
        double r = uniform();
        if (!right.empty() && r < 0.6) return any(right);
        if (r < 0.8) {
            std::vector<std::string> shown;
            const ClassInfoBase* text = e.classes().find("Text");
            for (Component* c : e.findAll(*text)) {
                auto* t = static_cast<Text*>(c);
                if (!t->text.empty() && t->text.size() <= 15) shown.push_back(t->text);
            }
            if (!shown.empty()) return any(shown);
        }
        static const char* const kWrong[] = {"모르겠어요", "abc", "", " ", "123"};
        return kWrong[pick(5)];
    }

    // ---------------------------------------------------------------- a violation

    void report(const Violation& v, long step, Clock::time_point began) {
        if (reported_.count(v.signature)) return;
        // Held in a scene: the stage map or the title may still be a few taps away. Try every
        // way of up to four taps before calling it.
        if (v.signature.rfind("no way out: ", 0) == 0) {
            // The same screen is probed once.
            std::string screen;
            View now = look(*game_->session.engine());
            for (const Reachable& r : now.reachable) screen += r.name + "\n";
            if (excused_.count(now.scene + "\n" + screen) || homeWithinTaps()) {
                excused_.insert(now.scene + "\n" + screen);
                game_->watch.excuse();
                return;
            }
        }
        reported_.insert(v.signature);
        bool isKnown = std::any_of(opt_.known.begin(), opt_.known.end(),
                                   [&](const std::string& k) { return v.signature.rfind(k, 0) == 0; });
        double secs = std::chrono::duration<double>(Clock::now() - began).count();
        out_ << "\n== " << (isKnown ? "known fault" : "violation") << ": " << v.signature << "\n   " << v.message
             << "\n   found at step " << step << " after " << num(std::round(secs * 10) / 10) << " s (visitor "
             << visitors_ << ", seed " << opt_.seed << ")\n";
        ++(isKnown ? known_ : violations_);
        std::vector<std::string> lines = history_;
        if (isKnown) {
            out_ << std::flush;
            return;
        }
        if (opt_.shrink) {
            lines = aside([&] { return shrink(v); });
        }
        std::ostringstream sc;
        sc << "# Found by ./zootrail explore --seed " << opt_.seed << " at step " << step << ", after "
           << num(std::round(secs * 10) / 10) << " s: " << v.signature << "\n# " << v.message << "\n";
        for (auto& l : v.learned) sc << l << "\n";
        for (auto& l : lines) sc << l << "\n";
        for (auto& l : v.proof) sc << l << "\n";
        out_ << "-- minimal scenario (" << lines.size() << " lines, " << num(std::round(secs * 10) / 10)
             << " s with the shrinking):\n"
             << sc.str() << "--\n"
             << std::flush;
        if (!opt_.foundDir.empty()) {
            std::string slug;
            for (char c : v.signature) slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            std::filesystem::create_directories(opt_.foundDir);
            std::ofstream(opt_.foundDir + "/" + slug.substr(0, 60) + ".scenario") << sc.str();
        }
    }

    // Puts the live game away (the game's singletons are process-wide, so no replay may run
    // beside it), runs `work`, and plays the game back from its history.
    template <class F>
    std::invoke_result_t<F> aside(F work) {
        game_.reset();
        auto result = work();
        game_ = std::make_unique<Game>(classes_, content_, settings_, know_);
        std::string failed;
        for (const std::string& line : history_) game_->run(line, failed);
        return result;
    }

    // Whether, from where the game is now, some way of at most four taps (each followed by a
    // few seconds) reaches a hub (the title, the mode and course choices, the stage map).
    bool homeWithinTaps() {
        std::vector<std::string> base = restartAt_.size() > 1 ? fromCheckpoint(restartAt_.size() - 1) : history_;
        return aside([&] { return hubWithinTaps(classes_, content_, settings_, know_, base, replays_); });
    }

    // The history from a restart point: a fresh store written as it stood, the devices as they
    // were, then what followed.
    std::vector<std::string> fromCheckpoint(size_t i) const {
        const Checkpoint& c = restartAt_[i];
        std::vector<std::string> lines{history_[0], "prefs clear"};
        lines.insert(lines.end(), c.prefs.begin(), c.prefs.end());
        for (auto& d : c.devices)
            if (!d.empty() && d != "heading 0" && d != "accel 0 0 -1" && d != "reach lan") lines.push_back(d);
        lines.push_back("start");
        lines.insert(lines.end(), history_.begin() + static_cast<long>(c.line) + 1, history_.end());
        return lines;
    }

    bool reproduces(const std::vector<std::string>& lines, const std::string& signature) {
        ++replays_;
        Knowledge k = know_;
        Game g(classes_, content_, settings_, k);
        std::string failed;
        for (const std::string& line : lines) {
            auto v = g.run(line, failed);
            if (!failed.empty()) return false;
            // Another violation on the way is passed by: only this one counts. A store made
            // inconsistent by removing some of its lines is not a smaller case of it.
            if (v && v->signature == signature) return true;
            if (v && v->signature.rfind("store: ", 0) == 0) return false;
        }
        return false;
    }

    std::vector<std::string> shrink(const Violation& v) {
        auto began = Clock::now();
        auto budgetLeft = [&] { return std::chrono::duration<double>(Clock::now() - began).count() < kShrinkSeconds; };
        // The latest restart point from which it still happens.
        std::vector<std::string> best = history_;
        for (size_t i = restartAt_.size(); i-- > 1 && budgetLeft();) {
            auto from = fromCheckpoint(i);
            if (reproduces(from, v.signature)) {
                best = from;
                break;
            }
        }
        if (!reproduces(best, v.signature)) return history_;  // not replayable: the whole story
        // Remove chunks, halving their size (the seed and the start stay).
        for (size_t chunk = best.size() / 2; chunk >= 1 && budgetLeft(); chunk /= 2) {
            for (size_t at = 1; at < best.size() && budgetLeft();) {
                if (best[at] == "start") {
                    ++at;
                    continue;
                }
                size_t n = std::min(chunk, best.size() - at);
                std::vector<std::string> cand(best.begin(), best.begin() + static_cast<long>(at));
                cand.insert(cand.end(), best.begin() + static_cast<long>(at + n), best.end());
                bool keepsStart = std::find(cand.begin(), cand.end(), "start") != cand.end();
                if (keepsStart && reproduces(cand, v.signature))
                    best = std::move(cand);
                else
                    at += n;
            }
            if (chunk == 1) break;
        }
        // Shorter waits where they do not matter.
        for (size_t i = 0; i < best.size() && budgetLeft(); ++i) {
            if (best[i].rfind("wait ", 0) != 0 && best[i].rfind("frames ", 0) != 0) continue;
            auto cand = best;
            cand[i] = "frames 1";
            if (cand[i] != best[i] && reproduces(cand, v.signature)) best = std::move(cand);
        }
        return best;
    }

    static constexpr double kShrinkSeconds = 120;

    struct Checkpoint {
        size_t line;                       // the kill or restart line in the history
        std::vector<std::string> prefs;    // the store just before it
        std::vector<std::string> devices;  // heading, accelerometer, network
    };

    const ClassRegistry& classes_;
    const ContentLibrary& content_;
    const Settings& settings_;
    ExploreOptions opt_;
    std::ostream& out_;
    std::mt19937_64 rng_;
    std::vector<std::string> codes_;
    Knowledge know_;
    std::unique_ptr<Game> game_;
    std::vector<std::string> history_;
    std::vector<Checkpoint> restartAt_;
    std::string heading_, accel_, reach_, fix_;
    std::set<std::string> reported_;
    std::set<std::string> excused_;  // screens from which a hub was found a few taps away
    std::map<std::string, long> presses_;
    std::map<std::string, long> lastPress_;  // when each control was last pressed
    long pressClock_ = 0;
    std::set<std::string> destructive_;          // controls whose press emptied the store
    std::map<std::string, std::string> exitTo_;  // where a control led
    std::map<std::string, long> visits_;         // steps spent in each scene
    std::map<std::string, Achieved> achieved_;   // by the key set to "True"
    std::set<std::string> trueKeys_;             // the keys holding "True" after the last line
    bool arriving_ = false;                      // the visitor's store is being written
    std::string lastScene_;
    long stepsInScene_ = 0, stepsSinceNew_ = 0;
    std::set<std::string> seenInScene_;  // controls and world objects seen in this visit of the scene
    std::set<std::string> shownBefore_;  // the controls reachable at the previous step, in this scene
    std::set<std::string> fresh_;        // those that appeared since and were not pressed yet
    bool attentive_ = true;              // this visit of the scene answers what shows first
    std::set<std::string> scenes_;
    size_t states_ = 0;
    long stepsInVisit_ = 0, kills_ = 0, restarts_ = 0, replays_ = 0, visitors_ = 0;
    double gameSeconds_ = 0;
    int violations_ = 0, known_ = 0;
};

}  // namespace

int explore(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
            const ExploreOptions& options, std::ostream& out, ExploreFigures* figures) {
    ExploreFigures fig;
    int rc = Explorer(classes, content, settings, options, out).run(fig);
    if (figures) *figures = fig;
    return rc;
}

int checkScenario(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
                  const std::string& text, const std::string& fileName, std::ostream& out) {
    // What the explorer had learned, as the scenario's `#=` lines say.
    Knowledge know;
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) lines.push_back(l), know.read(l);
    }
    auto g = std::make_unique<Game>(classes, content, settings, know);
    std::set<std::string> seen;
    std::string failed;
    long replays = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto v = g->run(lines[i], failed);
        if (!failed.empty()) {
            out << fileName << ":" << i + 1 << ": " << failed << "\n";
            return 1;
        }
        if (!v || seen.count(v->signature)) continue;
        if (v->signature.rfind("no way out: ", 0) == 0) {
            // As the explorer does: try the ways of a few taps before calling it.
            std::vector<std::string> base(lines.begin(), lines.begin() + static_cast<long>(i) + 1);
            g.reset();
            bool excused = hubWithinTaps(classes, content, settings, know, base, replays);
            g = std::make_unique<Game>(classes, content, settings, know);
            for (const std::string& l : base) g->run(l, failed);
            if (excused) {
                g->watch.excuse();
                continue;
            }
        }
        seen.insert(v->signature);
        out << fileName << ":" << i + 1 << ": violation: " << v->signature << "\n   " << v->message << "\n";
    }
    if (seen.empty()) out << fileName << ": no violation\n";
    return seen.empty() ? 0 : 1;
}

std::vector<std::string> readKnownFaults(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos || line[a] == '#') continue;
        size_t b = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(a, b - a + 1));
    }
    return out;
}

}  // namespace zt
