#include "hosts/headless/scenario.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "hosts/headless/acked_prefs.h"
#include "hosts/headless/sqlite_prefs.h"
#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/lookup.h"
#include "platform/engine/parts.h"
#include "platform/services/settings.h"
#include "platform/sim/sim_devices.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/touch_input.h"
#include "platform/util/cut.h"

namespace zt {
namespace {

struct Failure {
    std::string message;
};

// Whether a finger can press the control (see fingerReaches).
bool touchable(const Engine& e, const SceneObject& control) {
    std::vector<UiItem> items;
    layoutUi(e, items);
    return fingerReaches(items, control);
}

// Splits a line into words; double quotes group words (\" and \\ escape inside them).
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) return err = "unclosed quote", false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

class Runner {
public:
    Runner(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings, std::ostream& out,
           const ScenarioOptions& opt)
        : classes_(classes), content_(content), settings_(settings), out_(out), opt_(opt) {
        if (opt_.storePath.empty()) {
            char tmpl[] = "/tmp/zootrail-scenario-XXXXXX";
            if (char* d = mkdtemp(tmpl)) dir_ = d;
        }
        reopenPrefs();
    }
    ~Runner() {
        engine_.reset();
        acked_.reset();
        prefs_.reset();
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    void command(const std::vector<std::string>& w) {
        const std::string& c = w[0];
        auto need = [&](size_t n, const char* usage) {
            if (w.size() != n) throw Failure{std::string("usage: ") + usage};
        };
        if (c == "seed") {
            need(2, "seed N");
            seed_ = whole<uint64_t>(w[1], "the seed");
            if (engine_) engine_->random().reseed(seed_);
        } else if (c == "prefs") {
            if (w.size() == 2 && w[1] == "clear") {
                store().deleteAll();
            } else if (w.size() == 5 && w[1] == "set") {
                if (w[3] == "string")
                    store().setString(w[2], w[4]);
                else if (w[3] == "int")
                    store().setInt(w[2], whole<int32_t>(w[4], "an int preference"));
                else if (w[3] == "float")
                    store().setFloat(w[2], floatNumber(w[4], "a float preference"));
                else
                    throw Failure{"usage: prefs set KEY string|int|float VALUE"};
            } else {
                throw Failure{"usage: prefs clear | prefs set KEY string|int|float VALUE"};
            }
        } else if (c == "start") {
            if (w.size() > 2) throw Failure{"usage: start [SCENE]"};
            if (engine_) throw Failure{"the game is already running (use restart or kill)"};
            boot();
            if (w.size() == 2) {
                if (content_.indexOf(w[1]) < 0) throw Failure{"no scene named '" + w[1] + "'"};
                engine_->loadScene(w[1]);
                engine_->flushPendingLoad();
            }
        } else if (c == "set") {
            need(3, "set Class.field VALUE");
            auto [comp, field] = classField(w[1]);
            std::string err;
            if (!field->setText(comp->info()->self(comp), w[2], err)) throw Failure{w[1] + ": " + err};
        } else if (c == "call") {
            if (w.size() < 2 || w.size() > 3) throw Failure{"usage: call Class.Operation [ARG]"};
            callOp(w);
        } else if (c == "frames") {
            need(2, "frames N");
            run(whole<long>(w[1], "the number of frames"));
        } else if (c == "wait") {
            need(2, "wait SECONDS");
            double seconds = number(w[1]);
            if (seconds < 0) throw Failure{"a negative wait"};
            if (seconds > static_cast<double>(kMaxSeconds))
                throw Failure{"a wait longer than " + std::to_string(kMaxSeconds) + " s"};
            run(static_cast<long>(std::ceil(seconds * 30.0 - 1e-6)));
        } else if (c == "tap") {
            need(2, "tap NAME");
            SceneObject* o = object(w[1]);
            std::string why;
            if (!game().queuePress(o, why)) throw Failure{"cannot tap " + w[1] + ": " + why};
            run(1);
        } else if (c == "type") {
            need(3, "type NAME TEXT");
            SceneObject* o = object(w[1]);
            if (!o->get<InputField>()) throw Failure{w[1] + " is not an input field"};
            if (!o->activeInHierarchy()) throw Failure{"cannot type into " + w[1] + ": it is hidden"};
            if (!TouchInput::commitText(game(), *o, w[2]))
                throw Failure{"cannot type into " + w[1] + ": it is not interactable"};
        } else if (c == "pointer") {
            // A raw finger on the stage (pixels, origin top left), through the same touch rules
            // as the phone: `down` runs a frame, as a tap does.
            if (w.size() == 4 && (w[1] == "down" || w[1] == "move")) {
                float x = floatNumber(w[2], "x"), y = floatNumber(w[3], "y");
                if (w[1] == "down") {
                    touch_.down(game(), x, y);
                    run(1);
                } else {
                    touch_.move(x, y);
                }
            } else if (w.size() == 2 && w[1] == "up") {
                touch_.up();
            } else {
                throw Failure{"usage: pointer down X Y | pointer move X Y | pointer up"};
            }
        } else if (c == "touch") {
            need(2, "touch NAME");
            SceneObject* o = object(w[1]);
            if (!o->activeInHierarchy()) throw Failure{"cannot touch " + w[1] + ": it is hidden"};
            game().pointerDownOn(o);
            run(1);
        } else if (c == "fix") {
            need(3, "fix LAT LON");
            double lat = reading(w[1]), lon = reading(w[2]);
            if (!location_.report(lat, lon, engine_ ? engine_->time() : 0))
                out_ << "  (fix " << w[1] << " " << w[2] << " ignored: not a valid position)\n";
        } else if (c == "gps") {
            need(2, "gps off|initializing|failed|disabled");
            location_.enabledByUser = w[1] != "disabled";
            if (w[1] == "off" || w[1] == "disabled")
                location_.setStatus(LocationStatus::Stopped);
            else if (w[1] == "initializing")
                location_.setStatus(LocationStatus::Initializing);
            else if (w[1] == "failed")
                location_.setStatus(LocationStatus::Failed);
            else
                throw Failure{"usage: gps off|initializing|failed|disabled"};
        } else if (c == "heading") {
            need(2, "heading DEG");
            double h = reading(w[1]);
            compass_.heading = std::isfinite(h) ? floatNumber(w[1], "the heading") : static_cast<float>(h);
        } else if (c == "accel") {
            need(4, "accel X Y Z");
            accel_.ax = floatNumber(w[1], "x");
            accel_.ay = floatNumber(w[2], "y");
            accel_.az = floatNumber(w[3], "z");
        } else if (c == "scan") {
            need(2, "scan TEXT");
            qr_.decode(w[1]);
        } else if (c == "reply") {
            // "body TEXT" delivers TEXT as it is, also a body that reads "error".
            bool literal = w.size() == 5 && w[3] == "body";
            if (!literal) need(4, "reply METHOD PATH BODY|error | reply METHOD PATH body TEXT");
            HttpMethod m;
            if (w[1] == "GET")
                m = HttpMethod::Get;
            else if (w[1] == "POST")
                m = HttpMethod::PostEmptyForm;
            else
                throw Failure{"reply: METHOD must be GET or POST"};
            if (literal)
                http_.script(m, w[2], false, w[4]);
            else
                http_.script(m, w[2], w[3] == "error", w[3]);
        } else if (c == "reach") {
            need(2, "reach lan|carrier|none");
            if (w[1] == "lan")
                network_.reach = Reachability::ViaLocalArea;
            else if (w[1] == "carrier")
                network_.reach = Reachability::ViaCarrier;
            else if (w[1] == "none")
                network_.reach = Reachability::NotReachable;
            else
                throw Failure{"usage: reach lan|carrier|none"};
        } else if (c == "expect") {
            expect(w);
        } else if (c == "restart" || c == "kill") {
            if (w.size() > 2) throw Failure{"usage: restart [SCENE] | kill [SCENE]"};
            if (w.size() == 2 && content_.indexOf(w[1]) < 0) throw Failure{"no scene named '" + w[1] + "'"};
            if (engine_ && c == "restart") engine_->quit();
            out_ << "  -- " << (c == "restart" ? "the application quits" : "the application is killed") << "\n";
            engine_.reset();
            http_.dropPending();
            location_.restartDevice();
            qr_ = SimQr();  // a new camera: codes not yet delivered are gone
            reopenPrefs();
            boot();
            if (w.size() == 2) {
                engine_->loadScene(w[1]);
                engine_->flushPendingLoad();
            }
        } else {
            throw Failure{"unknown command '" + c + "'"};
        }
    }

    Engine* engine() const { return engine_.get(); }
    SqlitePrefs& prefs() const { return *prefs_; }

private:
    std::string untouchableWhy(const SceneObject& o) {
        if (!o.activeInHierarchy()) return "it is hidden";
        if (auto* b = o.get<Button>(); b && (!b->interactable || !b->enabled())) return "it is not interactable";
        std::vector<UiItem> items;
        layoutUi(game(), items);
        StageRect r = uiRect(o);
        TouchTarget t = touchTargetAt(items, r.cx, r.cy);
        return t.picture ? "a finger there touches " + t.picture->path() : "no finger can reach it";
    }

    void reopenPrefs() {
        acked_.reset();
        prefs_.reset();
        std::string err;
        prefs_ = SqlitePrefs::open(opt_.storePath.empty() ? dir_ + "/prefs.db" : opt_.storePath, err);
        if (!prefs_) throw Failure{"preference store: " + err};
        if (opt_.ackFd >= 0) acked_ = std::make_unique<AckedPrefs>(*prefs_, opt_.ackFd);
    }
    PrefStore& store() { return acked_ ? static_cast<PrefStore&>(*acked_) : *prefs_; }

    void boot() {
        Services svc{&store(),  &http_, &location_, &compass_, &accel_,    &vibrator_,
                     &network_, &qr_,   &opener_,   &audio_,   &settings_, &arCamera_};
        engine_ = std::make_unique<Engine>(classes_, content_, svc);
        engine_->random().reseed(seed_);
        cursors_ = {};
        engine_->journal().setListener([this](const JournalEntry& e) { echo(e); });
        engine_->buildScene(content_.scenes()[0].name);
        run(1);
    }

    void echo(const JournalEntry& e) {
        if (e.kind == Event::Log && !opt_.verbose) return;
        out_ << "  [" << e.frame << "] " << eventName(e.kind) << (e.text.empty() ? "" : " ") << e.text << "\n";
    }

    Engine& game() {
        if (!engine_) throw Failure{"the game has not started (use start)"};
        return *engine_;
    }

    // Frames are counted against the play time a scenario may simulate in all.
    void run(long n) {
        if (n < 0) throw Failure{"a negative number of frames"};
        if (n > kMaxFrames - framesRun_)
            throw Failure{"the scenario would play longer than its cap of " + std::to_string(kMaxSeconds) + " s (" +
                          std::to_string(kMaxFrames) + " frames)"};
        framesRun_ += n;
        for (long i = 0; i < n; ++i) {
            game().frame();
            if (opt_.afterFrame) opt_.afterFrame(game());
        }
    }

    // Decimal numbers only (no hex, no trailing text, nothing beyond double range).
    static double number(const std::string& s) {
        double d;
        if (!codec::parseNumber(s, d)) throw Failure{"'" + cutText(s) + "' is not a number"};
        return d;
    }
    // A device reading: a number, or what a broken device may report (nan, inf, -inf).
    static double reading(const std::string& s) {
        if (s == "nan") return std::nan("");
        if (s == "inf" || s == "-inf") return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return number(s);
    }
    // A whole number that N holds, checked before it is converted.
    template <class N>
    static N whole(const std::string& s, const char* what) {
        double d = number(s);
        if (!codec::fits<N>(d))
            throw Failure{std::string(what) + " must be a whole number in range, got " + cutText(s)};
        return static_cast<N>(d);
    }
    static float floatNumber(const std::string& s, const char* what) {
        double d = number(s);
        if (!codec::fits<float>(d)) throw Failure{std::string(what) + " is out of range: " + cutText(s)};
        return static_cast<float>(d);
    }

    // Names resolve as in every tool (platform/engine/lookup.h); a miss fails the line.
    Component* single(const std::string& cls) {
        std::string err;
        if (Component* c = lookup::single(game(), cls, err)) return c;
        throw Failure{err};
    }

    std::pair<Component*, const FieldAccess*> classField(const std::string& name) {
        std::string err;
        auto found = lookup::classField(game(), name, err);
        if (!found.second) throw Failure{err};
        return found;
    }

    SceneObject* object(const std::string& name) {
        std::string err;
        if (SceneObject* o = lookup::object(game(), name, err)) return o;
        throw Failure{err};
    }

    void callOp(const std::vector<std::string>& w) {
        size_t dot = w[1].find('.');
        if (dot == std::string::npos) throw Failure{"expected Class.Operation, got '" + w[1] + "'"};
        Component* c = single(w[1].substr(0, dot));
        const OpInfo* op = c->info()->op(w[1].substr(dot + 1));
        if (!op) throw Failure{w[1].substr(0, dot) + " has no operation '" + w[1].substr(dot + 1) + "'"};
        OpArg arg;
        if (op->kind != ArgKind::None && w.size() < 3) throw Failure{w[1] + " needs an argument"};
        if (op->kind == ArgKind::None && w.size() > 2) throw Failure{w[1] + " takes no argument"};
        switch (op->kind) {
            case ArgKind::None: break;
            case ArgKind::String: arg = {ArgKind::String, w[2], 0, nullptr}; break;
            case ArgKind::Int:
                arg = {op->kind, {}, static_cast<double>(whole<int32_t>(w[2], "the argument")), nullptr};
                break;
            case ArgKind::Float:
                arg = {op->kind, {}, static_cast<double>(floatNumber(w[2], "the argument")), nullptr};
                break;
            case ArgKind::Bool: arg = {ArgKind::Bool, {}, (w[2] == "true" || w[2] == "1") ? 1.0 : 0.0, nullptr}; break;
            case ArgKind::Object: arg = {ArgKind::Object, {}, 0, object(w[2])}; break;
        }
        game().call(*c, *op, arg);
    }

    static bool sameValue(const std::string& want, const std::string& got) {
        double a, b;
        if (codec::parseNumber(want, a) && codec::parseNumber(got, b))
            return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
        return want == got;
    }

    std::string textOf(SceneObject* o) {
        if (auto* t = o->get<Text>()) return t->text;
        if (auto* in = o->get<InputField>()) return in->text;
        if (auto* t = o->getInChildren<Text>(true)) return t->text;
        throw Failure{o->path() + " shows no text"};
    }

    // Entries of a kind since the previous expectation of that kind; the cursor moves on.
    std::vector<std::string> since(Event kind, size_t& cursor) {
        std::vector<std::string> r;
        const auto& all = game().journal().entries();
        for (size_t i = cursor; i < all.size(); ++i)
            if (all[i].kind == kind) r.push_back(all[i].text);
        cursor = all.size();
        return r;
    }

    static std::string list(const std::vector<std::string>& v) {
        if (v.empty()) return "none";
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : ", ") + ("\"" + x + "\"");
        return s;
    }

    void expect(const std::vector<std::string>& w) {
        if (w.size() < 3 && !(w.size() == 2 && w[1] == "vibrated")) throw Failure{"usage: expect WHAT ..."};
        const std::string& what = w[1];
        auto need = [&](size_t n) {
            if (w.size() != n)
                throw Failure{"usage: expect " + what + " takes " + std::to_string(n - 2) + " argument(s)"};
        };
        if (what == "shown" || what == "hidden") {
            need(3);
            SceneObject* o = object(w[2]);
            bool shown = o->activeInHierarchy();
            if (shown != (what == "shown"))
                throw Failure{"expected " + w[2] + " " + what + ", saw it " + (shown ? "shown" : "hidden")};
        } else if (what == "text") {
            need(4);
            std::string t = textOf(object(w[2]));
            if (t != w[3]) throw Failure{"expected text of " + w[2] + " \"" + w[3] + "\", saw \"" + t + "\""};
        } else if (what == "field") {
            need(4);
            auto [c, f] = classField(w[2]);
            std::string got;
            if (!f->getText(c->info()->self(c), got)) throw Failure{w[2] + " is not a bool, number or string"};
            if (!sameValue(w[3], got)) throw Failure{"expected " + w[2] + " = " + w[3] + ", saw " + got};
        } else if (what == "pref") {
            need(4);
            PrefStore& p = *prefs_;
            if (w[3] == "missing") {
                if (p.hasKey(w[2])) throw Failure{"expected pref " + w[2] + " missing, but it is set"};
                return;
            }
            if (!p.hasKey(w[2])) throw Failure{"expected pref " + w[2] + " = " + w[3] + ", saw it missing"};
            std::string s = p.getString(w[2]);
            std::string got = !s.empty()            ? s
                              : p.getInt(w[2]) != 0 ? std::to_string(p.getInt(w[2]))
                                                    : codec::numberText(p.getFloat(w[2]));
            if (!(s.empty() ? sameValue(w[3], got) : s == w[3]))
                throw Failure{"expected pref " + w[2] + " = " + w[3] + ", saw " + got};
        } else if (what == "playing" || what == "silent") {
            need(3);
            SceneObject* o = object(w[2]);
            auto* src = o->get<AudioSource>();
            if (!src) throw Failure{w[2] + " is not a sound"};
            if (src->isPlaying() != (what == "playing"))
                throw Failure{"expected " + w[2] + " " + what + ", but it is " +
                              (src->isPlaying() ? "playing" : "silent")};
        } else if (what == "scene") {
            need(3);
            if (game().activeScene() != w[2]) throw Failure{"expected scene " + w[2] + ", saw " + game().activeScene()};
        } else if (what == "ran" || what == "sound" || what == "log") {
            need(3);
            Event kind = what == "ran" ? Event::BlockStarted : what == "sound" ? Event::Sound : Event::Log;
            size_t& cur = what == "ran" ? cursors_.ran : what == "sound" ? cursors_.sound : cursors_.log;
            auto got = since(kind, cur);
            if (kind == Event::Log) {
                // Errors are log lines too.
                auto errs = since(Event::Error, cursors_.logErrors);
                got.insert(got.end(), errs.begin(), errs.end());
            }
            bool ok = false;
            for (auto& g : got) ok = ok || (kind == Event::Log ? g.find(w[2]) != std::string::npos : g == w[2]);
            if (!ok) throw Failure{"expected " + what + " " + w[2] + ", saw " + list(got)};
        } else if (what == "vibrated") {
            if (w.size() > 3) throw Failure{"usage: expect vibrated [N]"};
            size_t n = since(Event::Vibrated, cursors_.vibrated).size();
            if (w.size() == 3 ? n != whole<uint32_t>(w[2], "the number of vibrations") : n == 0)
                throw Failure{"expected " + std::string(w.size() == 3 ? w[2] : "at least 1") + " vibration(s), saw " +
                              std::to_string(n)};
        } else if (what == "notice") {
            need(3);
            if (game().notice() != w[2])
                throw Failure{"expected the notice \"" + w[2] + "\", saw \"" + game().notice() + "\""};
        } else if (what == "touchable") {
            need(3);
            SceneObject* o = object(w[2]);
            if (!touchable(game(), *o)) throw Failure{"expected " + w[2] + " touchable, but " + untouchableWhy(*o)};
        } else if (what == "errors") {
            need(3);
            auto errs = since(Event::Error, cursors_.errors);
            if (errs.size() != static_cast<size_t>(number(w[2])))
                throw Failure{"expected " + w[2] + " error(s), saw " + list(errs)};
        } else if (what == "opened") {
            need(3);
            std::vector<std::string> all;
            for (auto& e : game().journal().entries())
                if (e.kind == Event::Opened) all.push_back(e.text);
            bool ok = false;
            for (auto& a : all) ok = ok || a.find(w[2]) != std::string::npos;
            if (!ok) throw Failure{"expected an address containing \"" + w[2] + "\" opened, saw " + list(all)};
        } else {
            throw Failure{"unknown expectation '" + what + "'"};
        }
    }

    const ClassRegistry& classes_;
    const ContentLibrary& content_;
    const Settings& settings_;
    std::ostream& out_;
    ScenarioOptions opt_;
    std::string dir_;
    std::unique_ptr<SqlitePrefs> prefs_;
    std::unique_ptr<AckedPrefs> acked_;
    SimHttp http_;
    SimLocation location_;
    SimCompass compass_;
    SimAccelerometer accel_;
    SimVibrator vibrator_;
    SimNetwork network_;
    SimQr qr_;
    SimOpener opener_;
    SimAudio audio_;
    SimArCamera arCamera_;
    std::unique_ptr<Engine> engine_;
    TouchInput touch_;
    uint64_t seed_ = 1;
    const long kMaxSeconds = opt_.maxSeconds;  // simulated play time, all commands together
    const long kMaxFrames = kMaxSeconds * 30;
    long framesRun_ = 0;
    struct {
        size_t ran = 0, sound = 0, log = 0, logErrors = 0, vibrated = 0, errors = 0;
    } cursors_;
};

}  // namespace

struct ScenarioSession::Impl {
    Impl(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings, std::ostream& out,
         const ScenarioOptions& options)
        : runner(classes, content, settings, out, options) {}
    Runner runner;
};

ScenarioSession::ScenarioSession(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
                                 std::ostream& out, const ScenarioOptions& options) {
    try {
        impl_ = std::make_unique<Impl>(classes, content, settings, out, options);
    } catch (const Failure& f) {
        error_ = f.message;
    }
}

ScenarioSession::~ScenarioSession() = default;

bool ScenarioSession::run(const std::string& line, std::string& err) {
    if (!impl_) return err = error_, false;
    std::vector<std::string> words;
    if (!tokenize(line, words, err)) return false;
    if (words.empty()) return true;
    try {
        impl_->runner.command(words);
    } catch (const Failure& f) {
        err = f.message;
        return false;
    }
    return true;
}

Engine* ScenarioSession::engine() const { return impl_ ? impl_->runner.engine() : nullptr; }
SqlitePrefs* ScenarioSession::prefs() const { return impl_ ? &impl_->runner.prefs() : nullptr; }

int runScenario(const std::string& text, const std::string& fileName, const ClassRegistry& classes,
                const ContentLibrary& content, const Settings& settings, std::ostream& out,
                const ScenarioOptions& options) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int checks = 0;
    try {
        Runner runner(classes, content, settings, out, options);
        while (std::getline(in, line)) {
            ++lineNo;
            std::vector<std::string> words;
            std::string err;
            if (!tokenize(line, words, err)) throw Failure{err};
            if (words.empty()) continue;
            out << fileName << ":" << lineNo << ": " << line.substr(line.find_first_not_of(" \t")) << "\n";
            runner.command(words);
            if (words[0] == "expect") {
                ++checks;
                out << "  ok\n";
            }
        }
    } catch (const Failure& f) {
        out << fileName << ":" << lineNo << ": FAILED: " << f.message << "\n";
        return 1;
    }
    out << fileName << ": all " << checks << " expectations held\n";
    return 0;
}

}  // namespace zt
