// The web host: boots the game core in the page, runs its frames at the engine's target rate
// (on the browser's animation frames while the stage changes, on a plain timer while it stands
// still), turns touches into control presses, and answers the small query interface that the
// tests and the desk simulator use (window.zootrail in the page).
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/web/ar_camera.h"
#include "hosts/web/backends.h"
#include "hosts/web/bridge.h"
#include "hosts/web/page_text.h"
#include "hosts/web/render.h"
#include "location/picture_mapping.h"
#include "platform/content/handed_files.h"
#include "platform/content/library.h"
#include "platform/engine/action.h"
#include "platform/engine/engine.h"
#include "platform/engine/lookup.h"
#include "platform/engine/parts.h"
#include "platform/services/entered_text.h"
#include "platform/services/fix_filter.h"
#include "platform/services/settings.h"
#include "platform/text/language.h"
#include "platform/ui/controls.h"
#include "platform/ui/touch_input.h"
#include "platform/util/cut.h"
#include "shell/game_classes.h"

namespace zt {
namespace {

// Where the core finds its content: the files the page hands over (zt_content_put).
const std::string kContentDir = "/content";

struct Host {
    ClassRegistry classes;
    std::unique_ptr<ContentLibrary> content;
    Settings settings;
    WebPrefs prefs;
    WebHttp http;
    WebLocation location;
    std::unique_ptr<FilteredLocation> filtered;  // what the game sees: `location` through the fix filter
    WebCompass compass;
    WebAccelerometer accel;
    WebVibrator vibrator;
    WebNetwork network;
    WebQr qr;
    WebOpener opener;
    WebAudio audio;
    WebArCamera arCamera;
    std::unique_ptr<Engine> engine;

    double lastFrameMs = -1;
    double timeScale = 1;
    bool paused = false;
    bool hidden = false;  // the page is hidden (screen off, another app): no frames run
    std::string phoneLanguages;
    std::string toldLanguage;  // the language the page was last told
    bool looping = false;      // the frame loop has been started (the game booted)
    // The frame loop's one pending wake-up: an animation frame or a timer (0: none).
    long refreshAsked = 0;
    long timerAsked = 0;
    double timerDueMs = 0;  // when the frame the timer wakes for is due
    double lastDueMs = -1;  // when the last frame the timer ran was due
    int stillFrames = 0;    // the last frames in a row that drew nothing
    uint64_t refreshes = 0, timerTicks = 0;
    int guiding = -1;  // a guidance screen was shown at the last look (-1: not looked yet)
    uint64_t guidanceLook = 0;
    double coreMsTotal = 0;
    uint64_t coreFrames = 0;
    std::vector<double> recentMs;  // the last frames' core times, for a median

    // The finger on the stage: what it reaches, drags and focuses.
    TouchInput touch;
};

Host* host = nullptr;

// The screens that walk the player to a spot and sound its alarm there ask the engine to keep the
// screen awake (Behaviour::keepsScreenAwake): the page holds its wake lock while one is shown, so
// the alarm is not silenced by the screen going dark.

// Looked at twice a second: the page is told when it changes.
void updateWakeLock() {
    if (host->coreFrames < host->guidanceLook) return;
    host->guidanceLook = host->coreFrames + 15;
    int now = host->engine->screenAwakeWanted() ? 1 : 0;
    if (now != host->guiding) zt_js_wake(now);
    host->guiding = now;
}

// Runs one core frame and draws it; true when it drew (the stage changed or the page asked).
bool runFrame(double dtSeconds) {
    Engine& e = *host->engine;
    e.setFrameTime(static_cast<float>(dtSeconds));
    double t0 = emscripten_get_now();
    e.frame();
    double ms = emscripten_get_now() - t0;
    if (e.language() != host->toldLanguage) {
        host->toldLanguage = e.language();
        zt_js_language(host->toldLanguage.c_str());
    }
    host->coreMsTotal += ms;
    if (host->recentMs.size() >= 240) host->recentMs.erase(host->recentMs.begin());
    host->recentMs.push_back(ms);
    ++host->coreFrames;
    // The scanner's view, or an AR view's camera image, whatever the game camera's projection.
    int behind = host->qr.running() ? 2 : (host->arCamera.feed() == CameraFeed::Live ? 1 : 0);
    bool drew = drawFrame(e, behind);
    updateWakeLock();
    return drew;
}

// Runs a frame when the engine's target rate says one is due (a target of -1 means "as fast as
// the display": every call). `nowMs` is the page's clock.
void tick(double nowMs) {
    if (!host || !host->engine || host->hidden) return;
    if (host->lastFrameMs < 0) {
        host->lastFrameMs = nowMs;
        runFrame(0);  // the first frame (and the first after the page was hidden) runs at time 0
        host->stillFrames = 0;
        return;
    }
    double elapsed = nowMs - host->lastFrameMs;
    int fps = host->engine->targetFrameRate();
    // A little slack so a 60 Hz display keeps a 30 Hz target at every second refresh.
    if (fps > 0 && elapsed < 1000.0 / fps - 2.0) return;
    host->lastFrameMs = nowMs;
    if (host->paused) return;
    // A tab that slept must not replay minutes of game time in one step.
    double dt = std::min(elapsed, 250.0) / 1000.0 * host->timeScale;
    host->stillFrames = runFrame(dt) ? 0 : host->stillFrames + 1;
}

// The frame loop. While frames draw, the core runs on the browser's animation frames, in step
// with the display. Once a few frames in a row have drawn nothing (a still screen), the display
// is asked for nothing more: the core's frames go on at the same target rate from a plain timer,
// which costs the page a small part of what an animation frame costs (no frame of the page's is
// then produced), until a frame draws again and the loop goes back to the animation frames. Either
// way the game runs the same frames: the same rate, the same time steps, input and device reports
// taken at each as before; only what wakes the page differs.
constexpr int kStillFramesBeforeTimer = 3;

EM_BOOL onRefresh(double nowMs, void*);
void onTimer(void*);

void scheduleNext() {
    if (!host->looping || host->hidden || host->refreshAsked || host->timerAsked) return;
    int fps = host->engine->targetFrameRate();
    if (fps <= 0 || host->paused || host->lastFrameMs < 0 || host->stillFrames < kStillFramesBeforeTimer) {
        host->refreshAsked = emscripten_request_animation_frame(onRefresh, nullptr);
        return;
    }
    // Due a period after the last frame was due rather than after it ran (a timer wakes a little
    // late), so the frames keep the target rate, but never sooner than the slack allows after the
    // last; a frame a whole period late starts afresh.
    double period = 1000.0 / fps, late = host->lastFrameMs - host->lastDueMs;
    double base = host->lastDueMs >= 0 && late >= 0 && late < period ? host->lastDueMs : host->lastFrameMs;
    host->timerDueMs = std::max(base + period, host->lastFrameMs + period - 2.0);
    double wait = host->timerDueMs - emscripten_get_now();
    host->timerAsked = emscripten_set_timeout(onTimer, std::max(0.0, wait), nullptr);
}

EM_BOOL onRefresh(double nowMs, void*) {
    host->refreshAsked = 0;
    ++host->refreshes;
    host->lastDueMs = -1;  // the timer's grid starts afresh after the display's frames
    tick(nowMs);
    scheduleNext();
    return EM_FALSE;
}

void onTimer(void*) {
    host->timerAsked = 0;
    ++host->timerTicks;
    double now = emscripten_get_now();
    tick(now);
    if (host->lastFrameMs == now) host->lastDueMs = host->timerDueMs;  // a frame ran
    scheduleNext();
}

void stopLoop() {
    if (host->refreshAsked) emscripten_cancel_animation_frame(host->refreshAsked);
    if (host->timerAsked) emscripten_clear_timeout(host->timerAsked);
    host->refreshAsked = host->timerAsked = 0;
}

// ---------------------------------------------------------------- lookups by name

Outcome<Component*> single(const std::string& cls) { return lookup::single(*host->engine, cls); }
Outcome<lookup::FieldOf> classField(const std::string& what) { return lookup::classField(*host->engine, what); }
Outcome<SceneObject*> object(const std::string& name) { return lookup::object(*host->engine, name); }

nlohmann::json rectJson(const StageRect& r) { return {r.cx - r.w / 2, r.cy - r.h / 2, r.w, r.h}; }

nlohmann::json targets() {
    nlohmann::json out = nlohmann::json::array();
    for (const lookup::Target& t : lookup::targets(*host->engine))
        out.push_back({{"class", t.cls}, {"object", t.part->object().path()}, {"lat", t.lat}, {"lon", t.lon}});
    return out;
}

nlohmann::json hook(const nlohmann::json& q) {
    Engine& e = *host->engine;
    std::string op = q.value("op", "");
    std::string name = q.value("name", "");
    auto fail = [&](const std::string& why) { return nlohmann::json{{"error", why}}; };
    if (op == "scene") return e.activeScene();
    // Jumps to a scene (desk and tests), as a flowchart's load step would at the end of the frame.
    if (op == "load") return e.loadScene(name) ? nlohmann::json(true) : fail("no scene named '" + name + "'");
    if (op == "field") {
        auto found = classField(name);
        if (!found) return fail(found.error());
        auto [c, f] = *found;
        std::string out;
        if (!f->getText(c->info()->self(c), out)) return fail(name + " is not a bool, number or string");
        return out;
    }
    if (op == "setField") {
        auto found = classField(name);
        if (!found) return fail(found.error());
        auto [c, f] = *found;
        if (auto set = f->setText(c->info()->self(c), q.value("value", "")); !set) return fail(set.error());
        return true;
    }
    // An operation by name now, or `seconds` of game time from now as a delayed call ("later").
    if (op == "call" || op == "later") {
        size_t dot = name.find('.');
        if (dot == std::string::npos) return fail("expected Class.Operation");
        auto one = single(name.substr(0, dot));
        if (!one) return fail(one.error());
        Component* c = *one;
        const OpInfo* info = c->info()->op(name.substr(dot + 1));
        if (!info) return fail(name + ": no such operation");
        OpArg arg;
        arg.kind = info->kind;
        if (q.contains("arg")) {
            const auto& a = q["arg"];
            if (a.is_string()) arg.text = a.get<std::string>();
            if (a.is_number()) arg.number = a.get<double>();
            if (a.is_boolean()) arg.number = a.get<bool>() ? 1 : 0;
            if (info->kind == ArgKind::Object && a.is_string()) {
                auto o = object(arg.text);
                if (!o) return fail(o.error());
                arg.object = *o;
            }
        }
        if (op == "later") {
            e.callLater(*c, *info, std::move(arg), std::max(0.0, q.value("seconds", 0.0)));
            return true;
        }
        if (auto called = e.call(*c, *info, arg); !called) return fail(called.error());
        return true;
    }
    if (op == "rect" || op == "shown" || op == "text" || op == "press" || op == "touch" || op == "setActive") {
        auto found = object(name);
        if (!found) return fail(found.error());
        SceneObject* o = *found;
        if (op == "rect") return rectJson(stageRect(e, *o));
        if (op == "shown") return o->activeInHierarchy();
        // Shows or hides an object, as a flowchart's show/hide step would (the screenshot gallery).
        if (op == "setActive") {
            o->setActive(q.value("value", true));
            return true;
        }
        if (op == "text") {
            if (auto* t = o->get<Text>()) return t->text;
            if (auto* in = o->get<InputField>()) return in->text;
            return fail(name + " has no text");
        }
        if (op == "touch") {
            e.pointerDownOn(o);
            return true;
        }
        if (auto pressed = e.queuePress(o); !pressed) return fail(pressed.error());
        return true;
    }
    if (op == "journal") {
        // `since` counts from the start of play; entries older than the kept ones are gone.
        size_t dropped = e.journal().dropped();
        size_t since = std::max<size_t>(q.value("since", 0), dropped) - dropped;
        nlohmann::json out = nlohmann::json::array();
        const auto& all = e.journal().entries();
        for (size_t i = since; i < all.size(); ++i)
            out.push_back({{"kind", eventName(all[i].kind)}, {"text", all[i].text}, {"frame", all[i].frame}});
        return out;
    }
    if (op == "pref") {
        switch (host->prefs.typeOf(name)) {
            case 's': return host->prefs.getString(name);
            case 'i': return host->prefs.getInt(name);
            case 'f': return host->prefs.getFloat(name);
            default: return nullptr;
        }
    }
    if (op == "setPref") {
        std::string type = q.value("type", "string");
        const auto& v = q["value"];
        if (type == "int" && v.is_number())
            e.prefs().setInt(name, v.get<int32_t>());
        else if (type == "float" && v.is_number())
            e.prefs().setFloat(name, v.get<float>());
        else if (type == "string" && v.is_string())
            e.prefs().setString(name, v.get<std::string>());
        else
            return fail("setPref: type string|int|float with a matching value");
        return true;
    }
    // The engine's own facades for opening a web form, as a behaviour would call them.
    if (op == "open") return e.openUrl(q.value("value", ""));
    // The engine's own vibration facade, as a behaviour would call it.
    if (op == "vibrate") {
        e.vibrate();
        return true;
    }
    if (op == "devices") {
        float x, y, z;
        host->accel.read(x, y, z);
        LocationFix f = host->location.lastData();
        return {{"accel", {x, y, z}},
                {"heading", host->compass.magneticHeading()},
                {"compassOn", host->compass.enabled()},
                {"compassAvailable", host->compass.available()},
                {"gps", static_cast<int>(host->location.status())},
                {"gpsEnabled", host->location.isEnabledByUser()},
                {"position",
                 {host->filtered->lastData().latitude, host->filtered->lastData().longitude,
                  host->filtered->report().dropped}},
                {"fix", {f.latitude, f.longitude, f.horizontalAccuracy}},
                {"reach", static_cast<int>(host->network.reachability())},
                {"ar",
                 {{"wanted", host->arCamera.wanted()},
                  {"feed", static_cast<int>(host->arCamera.feed())},
                  {"onGround",
                   [] {
                       ArPose p;
                       return host->arCamera.groundPose(p);
                   }()}}},
                {"qr",
                 {{"running", host->qr.running()}, {"paused", host->qr.paused()}, {"last", host->qr.lastDelivered()}}}};
    }
    if (op == "qr") {
        std::string what = q.value("value", "");
        if (what == "start") host->qr.start();
        if (what == "stop") host->qr.stop();
        if (what == "resume") host->qr.resume();
        if (what == "take") {
            auto t = host->qr.take();
            return t ? nlohmann::json(*t) : nlohmann::json(nullptr);
        }
        return true;
    }
    if (op == "targets") return targets();
    // The desk's park map picture, placed as the guidance's small map places it: a picture pixel
    // to (lat, lon), or back ("toPicture"), through two reference points.
    if (op == "mapPoint") {
        const auto& refs = q.contains("refs") ? q["refs"] : nlohmann::json();
        if (!refs.is_array() || refs.size() != 2) return fail("refs: two reference points {x, y, lat, lon}");
        MapReference r[2];
        for (size_t i = 0; i < 2; ++i) {
            if (!refs[i].is_object()) return fail("refs: two reference points {x, y, lat, lon}");
            r[i] = {refs[i].value("x", 0.0), refs[i].value("y", 0.0), refs[i].value("lat", 0.0),
                    refs[i].value("lon", 0.0)};
        }
        PictureMapping m;
        if (!PictureMapping::between(r[0], r[1], m)) return fail("the reference points do not place the picture");
        const double u = q.value("u", 0.0), v = q.value("v", 0.0);
        if (q.value("toPicture", false)) {
            const PicturePoint p = m.toPicture(u, v);
            return nlohmann::json::array({p.x, p.y});
        }
        double lat = 0, lon = 0;
        m.toGlobe(u, v, lat, lon);
        return nlohmann::json::array({lat, lon});
    }
    // A picture the page could not load (a content picture missing from the site).
    if (op == "pictureFailed") {
        e.pictureFailed(name);
        return true;
    }
    if (op == "codes") {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& c : host->classes.scanCodes())
            out.push_back({{"payload", c.payload}, {"use", c.use}, {"number", c.number}});
        return out;
    }
    if (op == "timeScale") {
        host->timeScale = std::max(0.0, q.value("value", 1.0));
        return true;
    }
    if (op == "touchReady") return TouchInput::acceptsTouch(e);
    if (op == "frameStats") {
        std::vector<double> sorted = host->recentMs;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
        double maxMs = sorted.empty() ? 0.0 : sorted.back();
        return {{"frames", host->coreFrames},
                {"coreMedianMs", median},
                {"coreMaxMs", maxMs},
                {"coreMs", host->coreFrames ? host->coreMsTotal / static_cast<double>(host->coreFrames) : 0.0},
                {"targetFps", e.targetFrameRate()},
                {"time", e.time()},
                // What woke the frame loop: the display's animation frames, or the still screen's timer.
                {"refreshes", host->refreshes},
                {"timerTicks", host->timerTicks}};
    }
    // The core's own cost: frames back to back at 1/30 s, no drawing (the game moves on by them).
    if (op == "benchFrames") {
        int n = std::clamp(q.value("value", 300), 1, 100000);
        e.setFrameTime(1.0f / 30.0f);
        double t0 = emscripten_get_now();
        for (int i = 0; i < n; ++i) e.frame();
        return (emscripten_get_now() - t0) / n;
    }
    if (op == "inputField") {
        if (name.empty() && !host->touch.focus()) return fail("no input field has the focus");
        auto found = name.empty() ? Outcome<SceneObject*>(host->touch.focus()) : object(name);
        if (!found) return fail(found.error());
        SceneObject* o = *found;
        auto* in = o->get<InputField>();
        if (!in) return fail(name + " is not an input field");
        return {{"path", o->path()},
                {"rect", rectJson(uiRect(*o))},
                {"text", in->text},
                {"placeholder", in->placeholder},
                {"maxLength", entered::kFieldChars}};
    }
    return fail("unknown query '" + op + "'");
}

std::string hookReply;

}  // namespace
}  // namespace zt

using namespace zt;

extern "C" {

// A content file the page fetched, as the bytes that came (`length` of them at `bytes`): the
// core reads its content folder from these alone, the web build having no file system.
EMSCRIPTEN_KEEPALIVE void zt_content_put(const char* rel, int relLength, const char* bytes, int length) {
    content::handOver(kContentDir, page::text(rel, relLength), page::text(bytes, length));
}

EMSCRIPTEN_KEEPALIVE void zt_set_setting(const char* key, int keyLength, const char* value, int valueLength) {
    if (!host) host = new Host();
    const std::string k = page::text(key, keyLength);
    if (!page::setting(host->settings, k, page::text(value, valueLength)))
        std::fprintf(stderr, "settings: '%s' holds a control character; it is not used\n", cutText(k).c_str());
}

// The phone's languages in its order of preference, comma separated (before the boot).
EMSCRIPTEN_KEEPALIVE void zt_phone_languages(const char* list, int length) {
    if (!host) host = new Host();
    host->phoneLanguages = page::text(list, length);
}

EMSCRIPTEN_KEEPALIVE int zt_boot() {
    if (!host) host = new Host();
    auto opened = ContentLibrary::open(kContentDir, ContentLibrary::Parse::WhenBuilt);
    if (!opened) {
        std::fprintf(stderr, "content: %s\n", opened.error().c_str());
        return 0;
    }
    host->content = std::move(*opened);
    registerGameClasses(host->classes);
    host->prefs.loadAll();
    host->filtered = std::make_unique<FilteredLocation>(host->location, FixFilterSettings::from(host->settings));
    Services svc{&host->prefs,   &host->http, host->filtered.get(), &host->compass, &host->accel,    &host->vibrator,
                 &host->network, &host->qr,   &host->opener,        &host->audio,   &host->settings, &host->arCamera};
    host->engine = std::make_unique<Engine>(host->classes, *host->content, svc);
    // The page fetches a scene's file when the game first wants it (app.js): a change waits for it.
    host->engine->setSceneFileReady([](const std::string& file) { return zt_js_content_ready(file.c_str()) != 0; });
    host->engine->random().reseed(static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull);
    // Hours in the park must not grow the journal without end: the last few thousand are kept.
    host->engine->journal().setLimit(2000);
    host->engine->journal().setListener([](const JournalEntry& en) {
        if (en.kind == Event::Error)
            std::fprintf(stderr, "[%llu] error %s\n", (unsigned long long)en.frame, en.text.c_str());
    });
    host->engine->setLanguage(startLanguage(host->content->texts(), host->prefs, host->phoneLanguages));
    if (!host->engine->buildScene(host->content->scenes()[0].name)) return 0;
    host->looping = true;
    scheduleNext();
    return 1;
}

// A pointer on the stage (pixels, origin top left): 0 down, 1 move, 2 up. Returns what a touch
// went down on, so the page can open the phone's keyboard over an input field: 0 nothing,
// 1 a button, 2 an input field, 3 a slider, 4 a scroll view.
EMSCRIPTEN_KEEPALIVE int zt_pointer(int phase, float x, float y) {
    if (!host || !host->engine) return 0;
    if (phase == 1) host->touch.move(*host->engine, x, y);
    if (phase == 2) host->touch.up();
    if (phase != 0) return 0;
    return static_cast<int>(host->touch.down(*host->engine, x, y));
}

// The phone's back gesture: the screen's own way back is pressed (TouchInput::backControl).
// Returns 1 when there was one, 0 when the screen has none (the page then stays in the game,
// except on the title, where the gesture may leave it).
EMSCRIPTEN_KEEPALIVE int zt_back() {
    if (!host || !host->engine) return 0;
    SceneObject* b = TouchInput::backControl(*host->engine);
    return b && host->engine->queuePress(b) ? 1 : 0;
}

// The text typed into the phone's keyboard over an input field; its end-of-edit actions run.
EMSCRIPTEN_KEEPALIVE int zt_input_commit(const char* path, int pathLength, const char* text, int textLength) {
    if (!host || !host->engine) return 0;
    SceneObject* o = object(page::text(path, pathLength)).valueOr(nullptr);
    return o && TouchInput::commitText(*host->engine, *o, page::text(text, textLength)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zt_hook(const char* query, int length) {
    if (!host || !host->engine) return "{\"error\":\"the game has not started\"}";
    auto q = nlohmann::json::parse(page::text(query, length), nullptr, false);
    if (!q.is_object()) return "{\"error\":\"malformed query\"}";
    hookReply = hook(q).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return hookReply.c_str();
}

// The page hidden (1) or shown again (0). While hidden no frame runs, so the game's clocks and
// timed steps stand still, as on a phone's pause, and continue from where they were.
EMSCRIPTEN_KEEPALIVE void zt_page_hidden(int hidden) {
    if (!host) return;
    host->hidden = hidden != 0;
    host->lastFrameMs = -1;
    if (host->hidden) stopLoop();
    scheduleNext();
}

// Device reports from the page.
EMSCRIPTEN_KEEPALIVE void zt_geo_fix(double lat, double lon, double alt, double acc, double ts) {
    if (host) host->location.fix(lat, lon, alt, acc, ts);
}
EMSCRIPTEN_KEEPALIVE void zt_geo_error(int code) {
    if (host) host->location.error(code);
}
EMSCRIPTEN_KEEPALIVE void zt_geo_disabled() {
    if (host) host->location.disabled();
}
EMSCRIPTEN_KEEPALIVE void zt_heading(float deg) {
    if (host && std::isfinite(deg)) host->compass.heading(std::fmod(std::fmod(deg, 360.0f) + 360.0f, 360.0f));
}
EMSCRIPTEN_KEEPALIVE void zt_compass_missing() {
    if (host) host->compass.missing();
}
EMSCRIPTEN_KEEPALIVE void zt_accel(float x, float y, float z) {
    if (host && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) host->accel.reading(x, y, z);
}
EMSCRIPTEN_KEEPALIVE void zt_reach(int code) {
    if (host)
        host->network.set(code == 2   ? Reachability::ViaLocalArea
                          : code == 1 ? Reachability::ViaCarrier
                                      : Reachability::NotReachable);
}
EMSCRIPTEN_KEEPALIVE void zt_qr_decoded(const char* text, int length) {
    if (host) host->qr.decoded(page::text(text, length));
}
EMSCRIPTEN_KEEPALIVE void zt_ar_feed(int code) {
    if (host) host->arCamera.reported(code);
}
// The camera's pose in the ground frame of an immersive session (see ArPose); NaN ends it.
EMSCRIPTEN_KEEPALIVE void zt_ar_pose(float x, float y, float z, float qx, float qy, float qz, float qw, float fx,
                                     float fy, float cx, float cy) {
    if (host) host->arCamera.pose({{x, y, z}, {qx, qy, qz, qw}, fx, fy, cx, cy});
}
// A frame asked for by the page: the first, drawn as soon as the core has booted, and those of an
// immersive session's own loop, for browsers that pause the page's animation frames meanwhile;
// the target rate still decides whether one is due.
EMSCRIPTEN_KEEPALIVE void zt_frame(double nowMs) { tick(nowMs); }
EMSCRIPTEN_KEEPALIVE void zt_orientation(float alpha, float beta, float gamma) {
    if (host) host->arCamera.angles(alpha, beta, gamma);
}
EMSCRIPTEN_KEEPALIVE void zt_http_done(int id, int status, int error, const char* body, int length) {
    if (host) host->http.finished(id, status, error != 0, page::text(body, length));
}

int main() { return 0; }
}
