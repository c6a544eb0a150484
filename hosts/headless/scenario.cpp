/*
 * Plays scripted scenarios against the game engine, with simulated devices and a real preference
 * store in place of a phone. Each line is split into words by tokenize and handed to
 * Runner::command, which changes a device, drives the engine by whole frames or checks an
 * expectation; the first fault is the line's failure. Runner owns the store, the devices and the
 * engine, and the engine works on pointers to the others, so it is made last in boot and dropped
 * first. Expectations about past events read the engine's journal through cursors, so the order of
 * `expect` lines matters. ScenarioSession feeds lines one by one and leaves the reaction to a
 * fault to its caller, while runScenario plays a whole text and stops at the first failure.
 */
#include "hosts/headless/scenario.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "hosts/headless/acked_prefs.h"
#include "hosts/headless/sqlite_prefs.h"
#include "platform/content/library.h"
#include "platform/content/lint.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/lookup.h"
#include "platform/engine/parts.h"
#include "platform/services/fix_filter.h"
#include "platform/services/settings.h"
#include "platform/sim/sim_devices.h"
#include "platform/text/language.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/touch_input.h"
#include "platform/util/cut.h"

namespace zt {
namespace {

// Whether a finger can press the control (see fingerReaches).
bool touchable(const Engine& e, const SceneObject& control) {
    // The whole stage is laid out afresh for the question, because whether a finger reaches a
    // control depends on the other items as well as on the control itself.
    std::vector<UiItem> items;
    layoutUi(e, items);
    return fingerReaches(items, control);
}

// Splits a line into words; double quotes group words (\" and \\ escape inside them, \n is a
// new line).
Outcome<std::vector<std::string>> tokenize(const std::string& line) {
    // Turns `type Name "a \"b\"" # note` into three words: type, Name and a "b". A line that is
    // blank or only a comment gives an empty list, which the callers skip before they look at the
    // first word.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so `a#b` stays one word and a quoted "#" is
        // ordinary text.
        if (c == '#') break;
        std::string word;
        // The closing quote ends the word even without a blank after it: `"a"b` gives two words.
        // An empty pair of quotes gives an empty word, which is how a line passes an empty string.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    // Only `n` has a meaning of its own after a backslash; any other character
                    // stands for itself, which covers the quote and the backslash.
                    word += e == 'n' ? '\n' : e;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) return fault("unclosed quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

// Holds one scenario's world across any number of game starts. The engine and the store objects
// are replaced by `restart` and `kill`, while the seed, the settings, the content edits and the
// count of played frames carry over.
class Runner {
public:
    // Without a store path the preferences go into a new temporary directory, remembered in dir_
    // so that the destructor can remove it. A constructor has no outcome to return, so the result
    // of opening the store is kept in opened_ and the owner must ask for it before running
    // commands.
    Runner(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings, std::ostream& out,
           const ScenarioOptions& opt)
        : classes_(classes), content_(content), settings_(settings), out_(out), opt_(opt) {
        if (opt_.storePath.empty()) {
            char tmpl[] = "/tmp/zootrail-scenario-XXXXXX";
            if (char* d = mkdtemp(tmpl)) dir_ = d;
        }
        opened_ = reopenPrefs();
    }
    // The order matters: the engine holds pointers to the store and the devices, acked_ wraps
    // *prefs_, and the directory may go only after the database in it is closed. A store given by
    // path is left in place, because dir_ is empty then.
    ~Runner() {
        engine_.reset();
        acked_.reset();
        prefs_.reset();
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    // Whether the store opened when the runner was made (every line fails when it did not).
    const Outcome<>& opened() const { return opened_; }

    // Runs one command; its fault is the line's failure.
    Outcome<> command(const std::vector<std::string>& w) {
        // Needs at least one word; both callers pass over empty lines before they get here.
        const std::string& c = w[0];
        // The count includes the command word, so need(2, ...) means exactly one argument.
        auto need = [&](size_t n, const char* usage) -> Outcome<> {
            if (w.size() != n) return fault(std::string("usage: ") + usage);
            return {};
        };
        if (c == "seed") {
            if (auto ok = need(2, "seed N"); !ok) return ok;
            auto seed = whole<uint64_t>(w[1], "the seed");
            if (!seed) return seed.fault();
            seed_ = *seed;
            // A running game takes the new seed at once. boot() applies seed_ again, so every
            // later restart begins from the same random state.
            if (engine_) engine_->random().reseed(seed_);
        } else if (c == "language") {
            // Before `start`: the phone's language; while playing: the player's choice.
            if (auto ok = need(2, "language LANG"); !ok) return ok;
            if (!lib().texts().has(w[1])) return fault("the content has no text table for '" + cutText(w[1]) + "'");
            // Kept even while the game plays, because boot() passes it to startLanguage, together
            // with the store, on the next restart.
            phoneLanguages_ = w[1];
            if (engine_) chooseLanguage(*engine_, w[1]);
        } else if (c == "prefs") {
            if (w.size() == 2 && w[1] == "clear") {
                // These writes go through store(), as the game's own do, so with an ack descriptor
                // they pass through the same AckedPrefs wrapper.
                store().deleteAll();
            } else if (w.size() == 5 && w[1] == "set") {
                if (w[3] == "string") {
                    store().setString(w[2], w[4]);
                } else if (w[3] == "int") {
                    auto v = whole<int32_t>(w[4], "an int preference");
                    if (!v) return v.fault();
                    store().setInt(w[2], *v);
                } else if (w[3] == "float") {
                    auto v = floatNumber(w[4], "a float preference");
                    if (!v) return v.fault();
                    store().setFloat(w[2], *v);
                } else {
                    return fault("usage: prefs set KEY string|int|float VALUE");
                }
            } else {
                return fault("usage: prefs clear | prefs set KEY string|int|float VALUE");
            }
        } else if (c == "content") {
            if (auto ok = need(4, "content FILE JSON-POINTER VALUE"); !ok) return ok;
            // boot() makes the engine from the library that lib() returns, and editContent
            // replaces that object, so an edit under a running engine would pull its content away.
            if (engine_) return fault("content is changed before start");
            return editContent(w[1], w[2], w[3]);
        } else if (c == "start") {
            if (w.size() > 2) return fault("usage: start [SCENE]");
            if (engine_) return fault("the game is already running (use restart or kill)");
            // boot() builds the first scene and plays one frame before a named scene is loaded, so
            // `start SCENE` passes through the opening scene and uses one frame of the play time
            // cap.
            if (auto booted = boot(); !booted) return booted;
            if (w.size() == 2) {
                if (lib().indexOf(w[1]) < 0) return fault("no scene named '" + w[1] + "'");
                engine_->loadScene(w[1]);
                engine_->flushPendingLoad();
            }
        } else if (c == "set") {
            if (auto ok = need(3, "set Class.field VALUE"); !ok) return ok;
            auto found = classField(w[1]);
            if (!found) return found.fault();
            auto [comp, field] = *found;
            // The field is described by the class, not by the object, so it needs the component's
            // own address from self() to know where to write. A refused value gets the field's
            // name in front of the message.
            if (auto set = field->setText(comp->info()->self(comp), w[2]); !set) return set.fault(w[1] + ": ");
        } else if (c == "call") {
            if (w.size() < 2 || w.size() > 3) return fault("usage: call Class.Operation [ARG]");
            return callOp(w);
        } else if (c == "frames") {
            if (auto ok = need(2, "frames N"); !ok) return ok;
            auto n = whole<long>(w[1], "the number of frames");
            if (!n) return n.fault();
            return run(*n);
        } else if (c == "wait") {
            if (auto ok = need(2, "wait SECONDS"); !ok) return ok;
            auto seconds = number(w[1]);
            if (!seconds) return seconds.fault();
            if (*seconds < 0) return fault("a negative wait");
            // Checked before the cast below: a double such as 1e300 does not fit in a long, and
            // converting it would be undefined.
            if (*seconds > static_cast<double>(kMaxSeconds))
                return fault("a wait longer than " + std::to_string(kMaxSeconds) + " s");
            // Time becomes frames at 30 a second, rounded up so that the wait is never cut short
            // by part of a frame: 0.05 s is 1.5 frames and plays 2. The small subtraction keeps a
            // product a hair above a whole number from adding a frame, so 1 s plays 30 and 0 s
            // plays none.
            return run(static_cast<long>(std::ceil(*seconds * 30.0 - 1e-6)));
        } else if (c == "tap") {
            // `twice`: two presses in one frame, as a quick double tap lands on a phone.
            if (w.size() != 2 && !(w.size() == 3 && w[2] == "twice")) return fault("usage: tap NAME [twice]");
            auto o = object(w[1]);
            if (!o) return o.fault();
            // All presses are queued before the single frame below runs. A refused press fails the
            // line at once, so no frame is played for it.
            for (size_t i = 0; i < (w.size() == 3 ? 2u : 1u); ++i)
                if (auto pressed = engine_->queuePress(*o); !pressed) return pressed.fault("cannot tap " + w[1] + ": ");
            return run(1);
        } else if (c == "setting") {
            // A deployment setting, as the host's --set gives it (read when the game next asks).
            if (auto ok = need(3, "setting KEY VALUE"); !ok) return ok;
            // Changes the runner's own copy of the settings, so the caller's object stays as it
            // was and the value outlives a `restart` or `kill`.
            settings_.set(w[1], w[2]);
        } else if (c == "back") {
            // The phone's back gesture: the screen's own way back is pressed, as a tap would;
            // a screen without one stays (the game is never left from inside).
            if (auto ok = need(1, "back"); !ok) return ok;
            auto g = game();
            if (!g) return g.fault();
            // The outcome of the press is dropped on purpose: neither a missing back control nor a
            // refused press fails the line, and the frame is played in both cases.
            if (SceneObject* b = TouchInput::backControl(**g)) (void)(*g)->queuePress(b);
            return run(1);
        } else if (c == "type") {
            if (auto ok = need(3, "type NAME TEXT"); !ok) return ok;
            // object() faults when no game is running, so everything after this check may use
            // engine_ without testing it again.
            auto found = object(w[1]);
            if (!found) return found.fault();
            SceneObject* o = *found;
            if (!o->get<InputField>()) return fault(w[1] + " is not an input field");
            if (!o->activeInHierarchy()) return fault("cannot type into " + w[1] + ": it is hidden");
            if (!TouchInput::commitText(*engine_, *o, w[2]))
                return fault("cannot type into " + w[1] + ": it is not interactable");
        } else if (c == "pointer") {
            // A raw finger on the stage (pixels, origin top left), through the same touch rules
            // as the phone: `down` runs a frame, as a tap does.
            if (w.size() == 4 && (w[1] == "down" || w[1] == "move")) {
                auto x = floatNumber(w[2], "x");
                if (!x) return x.fault();
                auto y = floatNumber(w[3], "y");
                if (!y) return y.fault();
                // Only `down` plays a frame. `move` and `up` change the touch state alone, so a
                // drag needs `frames` lines between its steps if the game is to see them one at a
                // time.
                if (w[1] == "down") {
                    auto g = game();
                    if (!g) return g.fault();
                    touch_.down(**g, *x, *y);
                    return run(1);
                }
                auto g = game();
                if (!g) return g.fault();
                touch_.move(**g, *x, *y);
            } else if (w.size() == 2 && w[1] == "up") {
                touch_.up();
            } else {
                return fault("usage: pointer down X Y | pointer move X Y | pointer up");
            }
        } else if (c == "touch") {
            if (auto ok = need(2, "touch NAME"); !ok) return ok;
            auto found = object(w[1]);
            if (!found) return found.fault();
            SceneObject* o = *found;
            if (!o->activeInHierarchy()) return fault("cannot touch " + w[1] + ": it is hidden");
            // Goes straight to the named object, without a stage position or a layout, so
            // something lying over it does not matter here. Use `tap` or `pointer` where the press
            // itself is under test.
            engine_->pointerDownOn(o);
            return run(1);
        } else if (c == "fix") {
            // Without an accuracy the fix places the player exactly; with one it is a receiver's
            // fix, which the fix filter may drop, hold or smooth as on the phone.
            if (w.size() != 3 && !(w.size() == 5 && w[3] == "accuracy"))
                return fault("usage: fix LAT LON [accuracy METRES]");
            auto lat = reading(w[1]);
            if (!lat) return lat.fault();
            auto lon = reading(w[2]);
            if (!lon) return lon.fault();
            // A fix may come before `start`, when there is no engine clock to ask; it is then
            // stamped with time 0.
            const double now = engine_ ? engine_->time() : 0;
            bool taken;
            if (w.size() == 5) {
                auto metres = number(w[4]);
                if (!metres) return metres.fault();
                // Written as a negated comparison so that a value that compares false with
                // everything, as NaN does, would be refused along with the negatives.
                if (!(*metres >= 0)) return fault("the accuracy must be 0 or more metres, got " + cutText(w[4]));
                taken = location_.report(*lat, *lon, now, *metres);
            } else {
                taken = location_.place(*lat, *lon, now);
            }
            // A fix that is not taken is only noted in the output. The line still passes, so a
            // scenario can feed bad readings and then check how the game copes.
            if (!taken) out_ << "  (fix " << w[1] << " " << w[2] << " ignored: not a valid position)\n";
        } else if (c == "gps") {
            if (auto ok = need(2, "gps off|initializing|failed|disabled"); !ok) return ok;
            // `off` and `disabled` both report Stopped; the difference is this flag, which only
            // `disabled` clears. Each of the other states sets it again.
            location_.enabledByUser = w[1] != "disabled";
            if (w[1] == "off" || w[1] == "disabled")
                location_.setStatus(LocationStatus::Stopped);
            else if (w[1] == "initializing")
                location_.setStatus(LocationStatus::Initializing);
            else if (w[1] == "failed")
                location_.setStatus(LocationStatus::Failed);
            else
                return fault("usage: gps off|initializing|failed|disabled");
        } else if (c == "heading") {
            if (auto ok = need(2, "heading DEG"); !ok) return ok;
            auto h = reading(w[1]);
            if (!h) return h.fault();
            // A finite heading is parsed a second time by floatNumber so that a number too large
            // for a float fails the line. nan and the infinities carry over to float as they are
            // and need no range check.
            if (std::isfinite(*h)) {
                auto deg = floatNumber(w[1], "the heading");
                if (!deg) return deg.fault();
                compass_.heading = *deg;
            } else {
                compass_.heading = static_cast<float>(*h);
            }
        } else if (c == "compass") {
            if (auto ok = need(2, "compass none|on"); !ok) return ok;
            if (w[1] != "none" && w[1] != "on") return fault("usage: compass none|on");
            compass_.present = w[1] == "on";
        } else if (c == "camera") {
            if (auto ok = need(2, "camera refused|missing|on"); !ok) return ok;
            if (w[1] == "refused")
                arCamera_.gives = CameraFeed::Refused;
            else if (w[1] == "missing")
                arCamera_.gives = CameraFeed::Absent;
            else if (w[1] == "on")
                arCamera_.gives = CameraFeed::Live;
            else
                return fault("usage: camera refused|missing|on");
        } else if (c == "accel") {
            if (auto ok = need(4, "accel X Y Z"); !ok) return ok;
            // The pointers and the names run in parallel, so that a word that does not fit is
            // reported with the axis it was meant for.
            float* axes[3] = {&accel_.ax, &accel_.ay, &accel_.az};
            const char* names[3] = {"x", "y", "z"};
            for (size_t i = 0; i < 3; ++i) {
                auto v = floatNumber(w[i + 1], names[i]);
                if (!v) return v.fault();
                *axes[i] = *v;
            }
        } else if (c == "scan") {
            // A phone decodes nothing while its scanner is closed or paused: such a code is lost.
            // `queued` keeps it until the scanner takes codes again.
            if (w.size() == 3 && w[2] == "queued") {
                qr_.decode(w[1]);
                return {};
            }
            if (auto ok = need(2, "scan TEXT [queued]"); !ok) return ok;
            // A dropped code does not fail the line, because losing it is what the phone would do;
            // the note tells the reader which of the two states lost it.
            if (!qr_.offer(w[1]))
                out_ << "  (scan dropped: the scanner is " << (qr_.running() ? "paused" : "closed") << ")\n";
        } else if (c == "reply") {
            // "body TEXT" delivers TEXT as it is, also a body that reads "error".
            bool literal = w.size() == 5 && w[3] == "body";
            if (!literal)
                if (auto ok = need(4, "reply METHOD PATH BODY|error | reply METHOD PATH body TEXT"); !ok) return ok;
            HttpMethod m;
            if (w[1] == "GET")
                m = HttpMethod::Get;
            else if (w[1] == "POST")
                m = HttpMethod::PostEmptyForm;
            else
                return fault("reply: METHOD must be GET or POST");
            // The third argument marks a failed request. `reply GET /x error` scripts a failure,
            // while `reply GET /x body error` scripts a normal reply whose text is "error".
            if (literal)
                http_.script(m, w[2], false, w[4]);
            else
                http_.script(m, w[2], w[3] == "error", w[3]);
        } else if (c == "reach") {
            if (auto ok = need(2, "reach lan|carrier|none"); !ok) return ok;
            if (w[1] == "lan")
                network_.reach = Reachability::ViaLocalArea;
            else if (w[1] == "carrier")
                network_.reach = Reachability::ViaCarrier;
            else if (w[1] == "none")
                network_.reach = Reachability::NotReachable;
            else
                return fault("usage: reach lan|carrier|none");
        } else if (c == "expect") {
            return expect(w);
        } else if (c == "restart" || c == "kill") {
            if (w.size() > 2) return fault("usage: restart [SCENE] | kill [SCENE]");
            // Checked before anything is torn down, so a misspelt scene fails the line and leaves
            // the running game as it was.
            if (w.size() == 2 && lib().indexOf(w[1]) < 0) return fault("no scene named '" + w[1] + "'");
            // The one difference between the two commands: `restart` lets the engine quit in
            // order, `kill` drops it without that call, so whatever the game would do on quitting
            // does not happen.
            if (engine_ && c == "restart") engine_->quit();
            out_ << "  -- " << (c == "restart" ? "the application quits" : "the application is killed") << "\n";
            // The engine goes before the devices are reset and the store is reopened, since it
            // holds pointers to them. The store is then opened on the same path, so the new game
            // finds only what really reached the file.
            engine_.reset();
            http_.dropPending();
            location_.restartDevice();
            filtered_.reset();
            qr_ = SimQr();  // a new camera: codes not yet delivered are gone
            if (auto reopened = reopenPrefs(); !reopened) return reopened;
            if (auto booted = boot(); !booted) return booted;
            if (w.size() == 2) {
                engine_->loadScene(w[1]);
                engine_->flushPendingLoad();
            }
        } else {
            return fault("unknown command '" + c + "'");
        }
        return {};
    }

    // Null until `start` has run. The pointer does not survive a `restart` or `kill`, which make a
    // new engine.
    Engine* engine() const { return engine_.get(); }
    // Needs an open store. Like engine(), the reference goes stale on `restart` and `kill`,
    // because reopenPrefs replaces the object.
    SqlitePrefs& prefs() const { return *prefs_; }

private:
    // Used only after touchable() has said no. The plain causes are tried first; then the centre
    // of the control is probed in a fresh layout, and whatever a finger would hit there is named
    // as the thing in the way.
    std::string untouchableWhy(const SceneObject& o) {
        if (!o.activeInHierarchy()) return "it is hidden";
        if (auto* b = o.get<Button>(); b && (!b->interactable || !b->enabled())) return "it is not interactable";
        std::vector<UiItem> items;
        layoutUi(*engine_, items);
        StageRect r = uiRect(o);
        TouchTarget t = touchTargetAt(items, r.cx, r.cy);
        return t.picture ? "a finger there touches " + t.picture->path() : "no finger can reach it";
    }

    Outcome<> reopenPrefs() {
        // The wrapper refers to *prefs_, so it goes first. Both are closed before the same file is
        // opened again, which makes the new store read from the file and not share state with the
        // old one.
        acked_.reset();
        prefs_.reset();
        auto opened = SqlitePrefs::open(opt_.storePath.empty() ? dir_ + "/prefs.db" : opt_.storePath);
        if (!opened) return opened.fault("preference store: ");
        prefs_ = std::move(*opened);
        if (opt_.ackFd >= 0) acked_ = std::make_unique<AckedPrefs>(*prefs_, opt_.ackFd);
        return {};
    }
    // The store as the game sees it, with reporting when an ack descriptor was given. `expect
    // pref` reads prefs_ directly instead, as it only looks.
    PrefStore& store() { return acked_ ? static_cast<PrefStore&>(*acked_) : *prefs_; }

    // Makes a new engine on the current store, content and devices, and leaves it in the first
    // scene after one frame. Callers must have dropped the previous engine and have an open store.
    Outcome<> boot() {
        // The engine receives plain pointers to this runner's members, listed by position, so the
        // order has to match the declaration of Services.
        Services svc{&store(),  &http_, &filtered_, &compass_, &accel_,    &vibrator_,
                     &network_, &qr_,   &opener_,   &audio_,   &settings_, &arCamera_};
        engine_ = std::make_unique<Engine>(classes_, lib(), svc);
        // Seeded before the first scene is built, so random choices made while building repeat
        // from run to run as well.
        engine_->random().reseed(seed_);
        // The new engine has a new journal that starts empty. Positions kept from the old one
        // would make the next expectations skip its first entries.
        cursors_ = {};
        blockCursors_.clear();
        openedCursors_.clear();
        // Attached before the scene is built, so that what happens during the build is echoed too.
        engine_->journal().setListener([this](const JournalEntry& e) { echo(e); });
        // A title that does not build is in the journal, which the lines after it read.
        engine_->setLanguage(startLanguage(lib().texts(), store(), phoneLanguages_));
        static_cast<void>(engine_->buildScene(lib().scenes()[0].name));
        return run(1);
    }

    // The shipped content, or the scenario's copy once a `content` line changed it.
    const ContentLibrary& lib() const { return edited_ ? *edited_ : content_; }

    // One value of the content changed before start, on a copy, kept only when the content
    // check finds nothing in it that it did not find in the content before.
    Outcome<> editContent(const std::string& file, const std::string& pointer, const std::string& text) {
        // With exceptions off, text that is not JSON comes back as discarded. The tokenizer has
        // already removed the outer quotes, so `12` and `"12"` both become the number 12; the
        // string needs `"\"12\""`.
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded()) value = text;  // a word that is no JSON is a string
        // Copies lib(), not the shipped content, so several `content` lines add up. The edit is
        // tried on the copy, and a refusal simply lets the copy go.
        auto copy = std::make_unique<ContentLibrary>(lib());
        if (auto set = copy->setValue(file, pointer, std::move(value)); !set) return set;
        std::vector<std::string> found = lintContent(classes_, *copy);
        if (!found.empty()) {
            // The content before (a test's fixture, say) may have had findings of its own.
            if (!baseline_) baseline_ = lintContent(classes_, lib());
            // Findings are compared by their full text. If the content had finding A before and
            // the copy has A and B, only B is left and the change is refused; if only A is left
            // over, the change goes through.
            std::erase_if(found, [&](const std::string& p) {
                return std::find(baseline_->begin(), baseline_->end(), p) != baseline_->end();
            });
        }
        if (!found.empty())
            return fault("the content check refuses the change: " + found.front() +
                         (found.size() > 1 ? " (and " + std::to_string(found.size() - 1) + " more)" : ""));
        // The baseline described the content before this edit, so it is dropped when the copy
        // takes over and computed again when next needed. After a refused edit it stays, because
        // lib() has not changed.
        baseline_ = std::nullopt;
        edited_ = std::move(copy);
        out_ << "  (" << file << " " << pointer << " = " << cutText(text) << ")\n";
        return {};
    }

    void echo(const JournalEntry& e) {
        // Only the echo is held back. The entry is still in the journal, so `expect log` finds it
        // without verbose output.
        if (e.kind == Event::Log && !opt_.verbose) return;
        out_ << "  [" << e.frame << "] " << eventName(e.kind) << (e.text.empty() ? "" : " ") << e.text << "\n";
    }

    // The running game; a line that needs one fails before `start`.
    Outcome<Engine*> game() {
        if (!engine_) return fault("the game has not started (use start)");
        return engine_.get();
    }

    // Frames are counted against the play time a scenario may simulate in all.
    Outcome<> run(long n) {
        if (n < 0) return fault("a negative number of frames");
        // Compared by subtraction, so that a huge n cannot overflow a sum. With a cap of 60 s
        // there are 1800 frames in all: after 1790 of them, `frames 10` is accepted and `frames
        // 11` is refused before any frame runs.
        if (n > kMaxFrames - framesRun_)
            return fault("the scenario would play longer than its cap of " + std::to_string(kMaxSeconds) + " s (" +
                         std::to_string(kMaxFrames) + " frames)");
        framesRun_ += n;
        // Zero frames succeed even before `start`; any other number needs a running game.
        if (n == 0) return {};
        auto g = game();
        if (!g) return g.fault();
        for (long i = 0; i < n; ++i) {
            (*g)->frame();
            // Called after each single frame, not once per command, so the hook also sees the
            // states in the middle of a long `wait`.
            if (opt_.afterFrame) opt_.afterFrame(**g);
        }
        return {};
    }

    // Decimal numbers only (no hex, no trailing text, nothing beyond double range).
    static Outcome<double> number(const std::string& s) {
        double d;
        if (!codec::parseNumber(s, d)) return fault("'" + cutText(s) + "' is not a number");
        return d;
    }
    // A device reading: a number, or what a broken device may report (nan, inf, -inf).
    static Outcome<double> reading(const std::string& s) {
        // Only the exact words nan, inf and -inf are let through here; number() stays strict, so
        // other commands do not take them by accident.
        if (s == "nan") return std::nan("");
        if (s == "inf" || s == "-inf") return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return number(s);
    }
    // A whole number that N holds, checked before it is converted.
    template <class N>
    static Outcome<N> whole(const std::string& s, const char* what) {
        // Written as digits, read as digits: a double would round a 64-bit seed near the top.
        if (!s.empty() && s.find_first_not_of("-0123456789") == std::string::npos) {
            // from_chars must use up the whole word: `1-2` passes the character test above but
            // stops after the 1 and is refused. A minus sign is likewise an error when N is
            // unsigned.
            N n{};
            auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), n);
            if (err != std::errc() || end != s.data() + s.size())
                return fault(std::string(what) + " must be a whole number in range, got " + cutText(s));
            return n;
        }
        // Other spellings of a number, such as 30.0, go through a double. The fits test has to
        // come before the cast, since converting a double that N cannot hold is undefined.
        auto d = number(s);
        if (!d) return d.fault();
        if (!codec::fits<N>(*d))
            return fault(std::string(what) + " must be a whole number in range, got " + cutText(s));
        return static_cast<N>(*d);
    }
    static Outcome<float> floatNumber(const std::string& s, const char* what) {
        auto d = number(s);
        if (!d) return d.fault();
        if (!codec::fits<float>(*d)) return fault(std::string(what) + " is out of range: " + cutText(s));
        return static_cast<float>(*d);
    }

    // Names resolve as in every tool (platform/engine/lookup.h); a miss fails the line.
    Outcome<Component*> single(const std::string& cls) {
        auto g = game();
        if (!g) return g.fault();
        return lookup::single(**g, cls);
    }

    Outcome<lookup::FieldOf> classField(const std::string& name) {
        auto g = game();
        if (!g) return g.fault();
        return lookup::classField(**g, name);
    }

    Outcome<SceneObject*> object(const std::string& name) {
        auto g = game();
        if (!g) return g.fault();
        return lookup::object(**g, name);
    }

    Outcome<> callOp(const std::vector<std::string>& w) {
        // The first dot separates class from operation, so `Foo.Bar` asks for operation Bar on the
        // single component of class Foo.
        size_t dot = w[1].find('.');
        if (dot == std::string::npos) return fault("expected Class.Operation, got '" + w[1] + "'");
        auto one = single(w[1].substr(0, dot));
        if (!one) return one.fault();
        Component* c = *one;
        const OpInfo* op = c->info()->op(w[1].substr(dot + 1));
        if (!op) return fault(w[1].substr(0, dot) + " has no operation '" + w[1].substr(dot + 1) + "'");
        OpArg arg;
        // These two checks settle that w[2] exists exactly when the operation takes an argument;
        // the cases below read it without looking again.
        if (op->kind != ArgKind::None && w.size() < 3) return fault(w[1] + " needs an argument");
        if (op->kind == ArgKind::None && w.size() > 2) return fault(w[1] + " takes no argument");
        switch (op->kind) {
            case ArgKind::None: break;
            case ArgKind::String: arg = {ArgKind::String, w[2], 0, nullptr}; break;
            case ArgKind::Int: {
                auto v = whole<int32_t>(w[2], "the argument");
                if (!v) return v.fault();
                // Numbers travel to the operation as a double, which holds every 32-bit integer
                // exactly, so nothing is lost on the way.
                arg = {op->kind, {}, static_cast<double>(*v), nullptr};
                break;
            }
            case ArgKind::Float: {
                auto v = floatNumber(w[2], "the argument");
                if (!v) return v.fault();
                arg = {op->kind, {}, static_cast<double>(*v), nullptr};
                break;
            }
            // Only `true` and `1` count as true; any other word is passed as false and does not
            // fail the line.
            case ArgKind::Bool: arg = {ArgKind::Bool, {}, (w[2] == "true" || w[2] == "1") ? 1.0 : 0.0, nullptr}; break;
            case ArgKind::Object: {
                auto o = object(w[2]);
                if (!o) return o.fault();
                arg = {ArgKind::Object, {}, 0, *o};
                break;
            }
        }
        return engine_->call(*c, *op, arg);
    }

    // Two numbers are compared as numbers, so `1` matches `1.0`, with a tolerance of one millionth
    // of the larger: 0.1 matches 0.100000001, as the gap of 1e-9 is below 1e-7. Near zero the
    // tolerance shrinks too, so an expected 0 does not match 1e-9. If either side is not a number,
    // the texts must be identical.
    static bool sameValue(const std::string& want, const std::string& got) {
        double a, b;
        if (codec::parseNumber(want, a) && codec::parseNumber(got, b))
            return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
        return want == got;
    }

    // The object's own text wins, then what an input field holds, and only then a text among the
    // children. The field is asked before the children because a label below it could otherwise
    // answer for it.
    static Outcome<std::string> textOf(SceneObject* o) {
        if (auto* t = o->get<Text>()) return t->text;
        if (auto* in = o->get<InputField>()) return in->text;
        if (auto* t = o->getInChildren<Text>(true)) return t->text;
        return fault(o->path() + " shows no text");
    }

    // Entries of a kind since the previous expectation of that kind; the cursor moves on.
    std::vector<std::string> since(Event kind, size_t& cursor) {
        std::vector<std::string> r;
        const auto& all = engine_->journal().entries();
        for (size_t i = cursor; i < all.size(); ++i)
            if (all[i].kind == kind) r.push_back(all[i].text);
        // Moves to the end of the journal, past entries that did not match as well. If blocks A
        // and B have run, `expect ran B` uses up both, and an `expect ran A` after it fails unless
        // A runs again.
        cursor = all.size();
        return r;
    }

    static std::string list(const std::vector<std::string>& v) {
        if (v.empty()) return "none";
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : ", ") + ("\"" + x + "\"");
        return s;
    }

    // `expect not ran|opened ...` and `expect count ran BLOCK N`: each looks from where the
    // previous expectation naming the same block (or address text) looked up to.
    Outcome<> expectCount(const std::vector<std::string>& w) {
        if (auto g = game(); !g) return g.fault();
        const bool count = w[1] == "count";
        if (!(count ? w.size() == 5 && w[2] == "ran" : w.size() == 4 && (w[2] == "ran" || w[2] == "opened")))
            return fault("usage: expect not ran BLOCK | expect not opened TEXT | expect count ran BLOCK N");
        const std::string& name = w[3];
        const bool blocks = w[2] == "ran";
        // A name seen for the first time gets a cursor at 0, so its first expectation covers the
        // whole journal since the game started. `ran` and `opened` keep separate maps, so a block
        // and an address text with the same spelling do not disturb each other.
        size_t& cursor = (blocks ? blockCursors_ : openedCursors_)[name];
        const auto& all = engine_->journal().entries();
        size_t n = 0;
        // A block must match by its exact name, an address only has to contain the text.
        for (size_t i = cursor; i < all.size(); ++i)
            if (blocks ? all[i].kind == Event::BlockStarted && all[i].text == name
                       : all[i].kind == Event::Opened && all[i].text.find(name) != std::string::npos)
                ++n;
        // Moved before the verdict, whether the expectation holds or not. After a block ran twice,
        // `expect count ran B 2` holds and an `expect not ran B` right after it holds as well.
        cursor = all.size();
        if (!count) {
            if (n > 0)
                return fault("expected " + std::string(blocks ? "no run of " : "no address containing ") + "\"" + name +
                             "\", saw " + std::to_string(n));
            return {};
        }
        auto want = whole<uint32_t>(w[4], "the number of runs");
        if (!want) return want.fault();
        if (n != *want) return fault("expected " + name + " to run " + w[4] + " time(s), saw " + std::to_string(n));
        return {};
    }

    Outcome<> expect(const std::vector<std::string>& w) {
        // Taken out first, because in these forms the second word is a modifier and the thing
        // expected comes after it.
        if (w.size() >= 2 && (w[1] == "not" || w[1] == "count")) return expectCount(w);
        if (w.size() < 3 && !(w.size() == 2 && w[1] == "vibrated")) return fault("usage: expect WHAT ...");
        const std::string& what = w[1];
        // Here n counts `expect` and the name of the expectation too, which is why the message
        // takes off two: need(4) asks for 2 arguments.
        auto need = [&](size_t n) -> Outcome<> {
            if (w.size() != n)
                return fault("usage: expect " + what + " takes " + std::to_string(n - 2) + " argument(s)");
            return {};
        };
        if (what == "shown" || what == "hidden") {
            if (auto ok = need(3); !ok) return ok;
            auto o = object(w[2]);
            if (!o) return o.fault();
            // Asks only whether the object is active, not whether it can be seen or reached;
            // `touchable` is the stricter question.
            bool shown = (*o)->activeInHierarchy();
            if (shown != (what == "shown"))
                return fault("expected " + w[2] + " " + what + ", saw it " + (shown ? "shown" : "hidden"));
        } else if (what == "text") {
            if (auto ok = need(4); !ok) return ok;
            auto o = object(w[2]);
            if (!o) return o.fault();
            auto t = textOf(*o);
            if (!t) return t.fault();
            if (*t != w[3]) return fault("expected text of " + w[2] + " \"" + w[3] + "\", saw \"" + *t + "\"");
        } else if (what == "field") {
            if (auto ok = need(4); !ok) return ok;
            auto found = classField(w[2]);
            if (!found) return found.fault();
            auto [c, f] = *found;
            std::string got;
            if (!f->getText(c->info()->self(c), got)) return fault(w[2] + " is not a bool, number or string");
            if (!sameValue(w[3], got)) return fault("expected " + w[2] + " = " + w[3] + ", saw " + got);
        } else if (what == "pref") {
            if (auto ok = need(4); !ok) return ok;
            PrefStore& p = *prefs_;
            // The word `missing` is reserved here: it asks for the absence of the key and is never
            // compared with a stored string.
            if (w[3] == "missing") {
                if (p.hasKey(w[2])) return fault("expected pref " + w[2] + " missing, but it is set");
                return {};
            }
            if (!p.hasKey(w[2])) return fault("expected pref " + w[2] + " = " + w[3] + ", saw it missing");
            // The line does not name a type, so the store is asked as string, then int, then
            // float, and the first answer that is not empty or zero is used. A stored int 0 falls
            // through to the float, is written out from there and still matches `0`.
            std::string s = p.getString(w[2]);
            std::string got = !s.empty()            ? s
                              : p.getInt(w[2]) != 0 ? std::to_string(p.getInt(w[2]))
                                                    : codec::numberText(p.getFloat(w[2]));
            // A string must match to the letter, so a stored string "1" is not met by `1.0`;
            // numbers get the tolerance of sameValue.
            if (!(s.empty() ? sameValue(w[3], got) : s == w[3]))
                return fault("expected pref " + w[2] + " = " + w[3] + ", saw " + got);
        } else if (what == "playing" || what == "silent") {
            if (auto ok = need(3); !ok) return ok;
            auto o = object(w[2]);
            if (!o) return o.fault();
            auto* src = (*o)->get<AudioSource>();
            if (!src) return fault(w[2] + " is not a sound");
            if (src->isPlaying() != (what == "playing"))
                return fault("expected " + w[2] + " " + what + ", but it is " +
                             (src->isPlaying() ? "playing" : "silent"));
        } else if (what == "touchable") {
            if (auto ok = need(3); !ok) return ok;
            auto o = object(w[2]);
            if (!o) return o.fault();
            if (!touchable(*engine_, **o)) return fault("expected " + w[2] + " touchable, but " + untouchableWhy(**o));
        } else if (what == "vibrated") {
            if (w.size() > 3) return fault("usage: expect vibrated [N]");
            if (auto g = game(); !g) return g.fault();
            // Reads and uses up the vibrations since the last such line. Without N at least one is
            // needed; with N the number must be exact, so `expect vibrated 0` states that there
            // were none.
            size_t n = since(Event::Vibrated, cursors_.vibrated).size();
            bool held = n > 0;
            if (w.size() == 3) {
                auto want = whole<uint32_t>(w[2], "the number of vibrations");
                if (!want) return want.fault();
                held = n == *want;
            }
            if (!held)
                return fault("expected " + std::string(w.size() == 3 ? w[2] : "at least 1") + " vibration(s), saw " +
                             std::to_string(n));
        } else if (what == "scene" || what == "ran" || what == "sound" || what == "log" || what == "notice" ||
                   what == "errors" || what == "opened") {
            if (auto ok = need(3); !ok) return ok;
            // expectInJournal and since() use engine_ without a test, so the running game is made
            // sure of here.
            if (auto g = game(); !g) return g.fault();
            return expectInJournal(w);
        } else {
            return fault("unknown expectation '" + what + "'");
        }
        return {};
    }

    // The expectations on what the game did (scene, blocks, sounds, log, notice, errors, addresses).
    Outcome<> expectInJournal(const std::vector<std::string>& w) {
        const std::string& what = w[1];
        if (what == "scene") {
            // Looks at the present state and not at the journal, so it moves no cursor and can be
            // repeated freely, as can `notice`.
            if (engine_->activeScene() != w[2])
                return fault("expected scene " + w[2] + ", saw " + engine_->activeScene());
        } else if (what == "ran" || what == "sound" || what == "log") {
            Event kind = what == "ran" ? Event::BlockStarted : what == "sound" ? Event::Sound : Event::Log;
            // Each kind has its own cursor, so an `expect sound` does not use up blocks that an
            // `expect ran` further down still wants to see.
            size_t& cur = what == "ran" ? cursors_.ran : what == "sound" ? cursors_.sound : cursors_.log;
            auto got = since(kind, cur);
            if (kind == Event::Log) {
                // Errors are log lines too.
                auto errs = since(Event::Error, cursors_.logErrors);
                // The errors are read with a cursor of their own, logErrors, so that `expect log`
                // does not lower the count that `expect errors` sees.
                got.insert(got.end(), errs.begin(), errs.end());
            }
            // Also moves this block's own cursor, so an `expect not ran` or `expect count ran` for
            // it that follows counts only runs after this line.
            if (kind == Event::BlockStarted) blockCursors_[w[2]] = engine_->journal().entries().size();
            bool ok = false;
            // A log line only has to contain the text; blocks and sounds must match by their exact
            // name.
            for (auto& g : got) ok = ok || (kind == Event::Log ? g.find(w[2]) != std::string::npos : g == w[2]);
            if (!ok) return fault("expected " + what + " " + w[2] + ", saw " + list(got));
        } else if (what == "notice") {
            if (engine_->notice() != w[2])
                return fault("expected the notice \"" + w[2] + "\", saw \"" + engine_->notice() + "\"");
        } else if (what == "errors") {
            auto errs = since(Event::Error, cursors_.errors);
            auto n = whole<size_t>(w[2], "the number of errors");
            if (!n) return n.fault();
            // The number must be exact, counted since the previous `expect errors`; `expect errors
            // 0` states that none came in between.
            if (errs.size() != *n) return fault("expected " + w[2] + " error(s), saw " + list(errs));
        } else if (what == "opened") {
            // Searches the whole journal of this game and not just the new entries, so the same
            // address can satisfy several lines. Only the cursor for `expect not opened` and the
            // same text moves on.
            std::vector<std::string> all;
            for (auto& e : engine_->journal().entries())
                if (e.kind == Event::Opened) all.push_back(e.text);
            openedCursors_[w[2]] = engine_->journal().entries().size();
            bool ok = false;
            for (auto& a : all) ok = ok || a.find(w[2]) != std::string::npos;
            if (!ok) return fault("expected an address containing \"" + w[2] + "\" opened, saw " + list(all));
        }
        return {};
    }

    // Both references must outlive the runner, because every boot() uses them again.
    const ClassRegistry& classes_;
    const ContentLibrary& content_;
    // Empty while the content is as shipped; from the first accepted `content` line on it is the
    // library the game is built from.
    std::unique_ptr<ContentLibrary> edited_;
    std::optional<std::vector<std::string>> baseline_;  // the content check's findings before an edit
    Settings settings_;  // the host's, plus what the scenario's `setting` lines add
    std::ostream& out_;
    ScenarioOptions opt_;
    std::string dir_;
    Outcome<> opened_;
    std::unique_ptr<SqlitePrefs> prefs_;
    // Set only when ackFd is 0 or more. It refers to *prefs_ and must never outlive it.
    std::unique_ptr<AckedPrefs> acked_;
    SimHttp http_;
    SimLocation location_;
    FilteredLocation filtered_{location_, FixFilterSettings::from(settings_)};  // what the game sees
    SimCompass compass_;
    SimAccelerometer accel_;
    SimVibrator vibrator_;
    SimNetwork network_;
    SimQr qr_;
    SimOpener opener_;
    SimAudio audio_;
    SimArCamera arCamera_;
    // Declared after the services it points to, so that it is also destroyed before them when
    // members are torn down in reverse order.
    std::unique_ptr<Engine> engine_;
    TouchInput touch_;
    uint64_t seed_ = 1;
    std::string phoneLanguages_;               // what `language` set before the start
    // Initialised from opt_, and kMaxFrames from this, so the three have to stay declared in this
    // order. The 30 below is the same frame rate that `wait` uses.
    const long kMaxSeconds = opt_.maxSeconds;  // simulated play time, all commands together
    const long kMaxFrames = kMaxSeconds * 30;
    // Not set back by `restart` or `kill`: the cap holds for the scenario as a whole.
    long framesRun_ = 0;
    struct {
        // Positions in the journal of the current engine, one for each kind of expectation; boot()
        // sets them to zero along with the journal they point into.
        size_t ran = 0, sound = 0, log = 0, logErrors = 0, vibrated = 0, errors = 0;
    } cursors_;
    // Per block, and per address text: where the previous expectation naming it looked up to.
    std::map<std::string, size_t> blockCursors_, openedCursors_;
};

}  // namespace

// Wraps the Runner, which lives in an unnamed namespace, so that the session's header can do with
// a declaration of Impl.
struct ScenarioSession::Impl {
    Impl(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings, std::ostream& out,
         const ScenarioOptions& options)
        : runner(classes, content, settings, out, options) {}
    Runner runner;
};

ScenarioSession::ScenarioSession(const ClassRegistry& classes, const ContentLibrary& content, const Settings& settings,
                                 std::ostream& out, const ScenarioOptions& options) {
    impl_ = std::make_unique<Impl>(classes, content, settings, out, options);
    // When the store does not open, its message is kept and the runner is dropped. From then on a
    // null impl_ marks the session as unusable, and the other methods test for that.
    if (!impl_->runner.opened()) {
        error_ = impl_->runner.opened().error();
        impl_.reset();
    }
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Impl.
ScenarioSession::~ScenarioSession() = default;

Outcome<> ScenarioSession::run(const std::string& line) {
    // A session without a store answers every line with the error from its opening, blank lines
    // included.
    if (!impl_) return fault(error_);
    auto words = tokenize(line);
    if (!words) return words.fault();
    // Blank lines and comments succeed and do nothing.
    if (words->empty()) return {};
    return impl_->runner.command(*words);
}

// Null in two cases: the store did not open, or no `start` has run yet.
Engine* ScenarioSession::engine() const { return impl_ ? impl_->runner.engine() : nullptr; }
SqlitePrefs* ScenarioSession::prefs() const { return impl_ ? &impl_->runner.prefs() : nullptr; }

// Returns 0 when every line passed and 1 at the first that did not; the lines after it are not
// run, as they would build on a state that is already wrong. The output repeats each command with
// its place, followed by what the game did.
int runScenario(const std::string& text, const std::string& fileName, const ClassRegistry& classes,
                const ContentLibrary& content, const Settings& settings, std::ostream& out,
                const ScenarioOptions& options) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int checks = 0;
    auto failed = [&](const std::string& message) {
        out << fileName << ":" << lineNo << ": FAILED: " << message << "\n";
        return 1;
    };
    Runner runner(classes, content, settings, out, options);
    // Reported with line number 0, since no line has been read yet.
    if (!runner.opened()) return failed(runner.opened().error());
    while (std::getline(in, line)) {
        ++lineNo;
        auto words = tokenize(line);
        if (!words) return failed(words.error());
        if (words->empty()) continue;
        // Echoed before the command runs, so that the journal entries it causes appear under it.
        // The search for the first non-blank always succeeds, because a line without words was
        // skipped above.
        out << fileName << ":" << lineNo << ": " << line.substr(line.find_first_not_of(" \t")) << "\n";
        if (auto done = runner.command(*words); !done) return failed(done.error());
        // Reached only when the command held, so this counts the expectations that passed; other
        // commands print no ok of their own.
        if ((*words)[0] == "expect") {
            ++checks;
            out << "  ok\n";
        }
    }
    out << fileName << ": all " << checks << " expectations held\n";
    return 0;
}

}  // namespace zt
