// The web host: boots the game core in the page, runs its frames on the browser's animation
// frames at the engine's target rate, turns touches into control presses, and answers the small
// query interface that the tests and the desk simulator use (window.zootrail in the page).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/web/backends.h"
#include "hosts/web/render.h"
#include "location/station_gps.h"
#include "platform/content/library.h"
#include "platform/engine/action.h"
#include "platform/engine/engine.h"
#include "platform/engine/lookup.h"
#include "platform/engine/parts.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "shell/game_classes.h"

namespace zt {
namespace {

struct Host {
    ClassRegistry classes;
    std::unique_ptr<ContentLibrary> content;
    Settings settings;
    WebPrefs prefs;
    WebHttp http;
    WebLocation location;
    WebCompass compass;
    WebAccelerometer accel;
    WebVibrator vibrator;
    WebNetwork network;
    WebQr qr;
    WebOpener opener;
    WebAudio audio;
    std::unique_ptr<Engine> engine;

    double lastFrameMs = -1;
    double timeScale = 1;
    bool paused = false;
    double coreMsTotal = 0;
    uint64_t coreFrames = 0;
    std::vector<double> recentMs;  // the last frames' core times, for a median

    // A drag in progress: a slider's handle or a scroll view's content.
    Ref<SceneObject> dragSlider, dragScroll;
    float dragLastY = 0;
    // The input field the player last touched; the page puts the phone's keyboard over it.
    Ref<SceneObject> focus;
};

Host* host = nullptr;

void runFrame(double dtSeconds) {
    Engine& e = *host->engine;
    e.setFrameTime(static_cast<float>(dtSeconds));
    double t0 = emscripten_get_now();
    e.frame();
    double ms = emscripten_get_now() - t0;
    host->coreMsTotal += ms;
    if (host->recentMs.size() >= 240) host->recentMs.erase(host->recentMs.begin());
    host->recentMs.push_back(ms);
    ++host->coreFrames;
    Camera* cam = e.mainCamera();
    int behind = host->qr.running() ? 2 : (cam && !cam->orthographic ? 1 : 0);
    drawFrame(e, behind);
}

// Runs a frame when the engine's target rate says one is due; the browser's refresh rate
// otherwise (a target of -1 means "as fast as the display").
EM_BOOL onAnimationFrame(double nowMs, void*) {
    if (!host || !host->engine) return EM_TRUE;
    if (host->lastFrameMs < 0) {
        host->lastFrameMs = nowMs;
        runFrame(0);  // the first frame runs at time 0
        return EM_TRUE;
    }
    double elapsed = nowMs - host->lastFrameMs;
    int fps = host->engine->targetFrameRate();
    // A little slack so a 60 Hz display keeps a 30 Hz target at every second refresh.
    if (fps > 0 && elapsed < 1000.0 / fps - 2.0) return EM_TRUE;
    host->lastFrameMs = nowMs;
    if (host->paused) return EM_TRUE;
    // A tab that slept must not replay minutes of game time in one step.
    double dt = std::min(elapsed, 250.0) / 1000.0 * host->timeScale;
    runFrame(dt);
    return EM_TRUE;
}

// ---------------------------------------------------------------- lookups by name

Component* single(const std::string& cls, std::string& err) { return lookup::single(*host->engine, cls, err); }
std::pair<Component*, const FieldAccess*> classField(const std::string& what, std::string& err) {
    return lookup::classField(*host->engine, what, err);
}
SceneObject* object(const std::string& name, std::string& err) { return lookup::object(*host->engine, name, err); }

nlohmann::json rectJson(const StageRect& r) { return {r.cx - r.w / 2, r.cy - r.h / 2, r.w, r.h}; }

nlohmann::json targets() {
    nlohmann::json out = nlohmann::json::array();
    for (const lookup::Target& t : lookup::targets(*host->engine))
        out.push_back({{"class", t.cls}, {"object", t.part->object().path()}, {"lat", t.lat}, {"lon", t.lon}});
    return out;
}

// Every station's target points, course by course, for the desk simulator's map.
nlohmann::json stationPoints() {
    nlohmann::json out = nlohmann::json::array();
    for (const StationGpsMember& m : kStationGps)
        for (int course = 0; course < 3; ++course)
            for (const TargetGPS& t : m.list[course])
                out.push_back({{"label", std::to_string(m.station) + "번 (" + std::to_string(course + 1) + ")"},
                               {"lat", t.targetLat},
                               {"lon", t.targetLon}});
    return out;
}

nlohmann::json hook(const nlohmann::json& q) {
    Engine& e = *host->engine;
    std::string op = q.value("op", "");
    std::string name = q.value("name", "");
    std::string err;
    auto fail = [&](const std::string& why) { return nlohmann::json{{"error", why}}; };
    if (op == "scene") return e.activeScene();
    // Jumps to a scene (desk and tests), as a flowchart's load step would at the end of the frame.
    if (op == "load") return e.loadScene(name) ? nlohmann::json(true) : fail("no scene named '" + name + "'");
    if (op == "field") {
        auto [c, f] = classField(name, err);
        if (!f) return fail(err);
        std::string out;
        if (!f->getText(c->info()->self(c), out)) return fail(name + " is not a bool, number or string");
        return out;
    }
    if (op == "setField") {
        auto [c, f] = classField(name, err);
        if (!f) return fail(err);
        if (!f->setText(c->info()->self(c), q.value("value", ""), err)) return fail(err);
        return true;
    }
    if (op == "call") {
        size_t dot = name.find('.');
        if (dot == std::string::npos) return fail("expected Class.Operation");
        Component* c = single(name.substr(0, dot), err);
        if (!c) return fail(err);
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
                arg.object = object(arg.text, err);
                if (!arg.object) return fail(err);
            }
        }
        auto r = e.call(*c, *info, arg);
        (void)r;
        return true;
    }
    if (op == "rect" || op == "shown" || op == "text" || op == "press" || op == "touch") {
        SceneObject* o = object(name, err);
        if (!o) return fail(err);
        if (op == "rect") return rectJson(uiRect(*o));
        if (op == "shown") return o->activeInHierarchy();
        if (op == "text") {
            if (auto* t = o->get<Text>()) return t->text;
            if (auto* in = o->get<InputField>()) return in->text;
            return fail(name + " has no text");
        }
        if (op == "touch") {
            e.pointerDownOn(o);
            return true;
        }
        if (!e.queuePress(o, err)) return fail(err);
        return true;
    }
    if (op == "journal") {
        size_t since = q.value("since", 0);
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
                {"gps", static_cast<int>(host->location.status())},
                {"gpsEnabled", host->location.isEnabledByUser()},
                {"fix", {f.latitude, f.longitude, f.horizontalAccuracy}},
                {"reach", static_cast<int>(host->network.reachability())},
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
    if (op == "stations") return stationPoints();
    if (op == "timeScale") {
        host->timeScale = std::max(0.0, q.value("value", 1.0));
        return true;
    }
    if (op == "frameStats") {
        std::vector<double> sorted = host->recentMs;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
        double maxMs = sorted.empty() ? 0.0 : sorted.back();
        return {{"frames", host->coreFrames},
                {"coreMedianMs", median},
                {"coreMaxMs", maxMs},
                {"coreMs", host->coreFrames ? host->coreMsTotal / static_cast<double>(host->coreFrames) : 0.0},
                {"targetFps", e.targetFrameRate()}};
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
        SceneObject* o = name.empty() ? host->focus.get() : object(name, err);
        if (!o) return fail(err.empty() ? "no input field has the focus" : err);
        auto* in = o->get<InputField>();
        if (!in) return fail(name + " is not an input field");
        return {
            {"path", o->path()}, {"rect", rectJson(uiRect(*o))}, {"text", in->text}, {"placeholder", in->placeholder}};
    }
    return fail("unknown query '" + op + "'");
}

std::string hookReply;

}  // namespace
}  // namespace zt

using namespace zt;

extern "C" {

EMSCRIPTEN_KEEPALIVE void zt_set_setting(const char* key, const char* value) {
    if (!host) host = new Host();
    host->settings.set(key, value);
}

EMSCRIPTEN_KEEPALIVE int zt_boot() {
    if (!host) host = new Host();
    std::string err;
    host->content = ContentLibrary::open("/content", err);
    if (!host->content) {
        std::fprintf(stderr, "content: %s\n", err.c_str());
        return 0;
    }
    registerGameClasses(host->classes);
    host->prefs.loadAll();
    Services svc{&host->prefs,   &host->http, &host->location, &host->compass, &host->accel,   &host->vibrator,
                 &host->network, &host->qr,   &host->opener,   &host->audio,   &host->settings};
    host->engine = std::make_unique<Engine>(host->classes, *host->content, svc);
    host->engine->random().reseed(static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull);
    host->engine->journal().setListener([](const JournalEntry& en) {
        if (en.kind == Event::Error)
            std::fprintf(stderr, "[%llu] error %s\n", (unsigned long long)en.frame, en.text.c_str());
    });
    if (!host->engine->buildScene(host->content->scenes()[0].name)) return 0;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 1;
}

// A pointer on the stage (pixels, origin top left). Returns what it landed on, so the page can
// open the phone's keyboard over an input field: 0 nothing, 1 a button, 2 an input field,
// 3 a slider, 4 a scroll view.
EMSCRIPTEN_KEEPALIVE int zt_pointer(int phase, float x, float y) {
    if (!host || !host->engine) return 0;
    Engine& e = *host->engine;
    if (phase == 1) {
        if (auto* o = host->dragSlider.get()) {
            auto* sl = o->get<Slider>();
            StageRect r = uiRect(*o);
            if (sl && r.w > 0) sl->set(sl->minValue + (x - (r.cx - r.w / 2)) / r.w * (sl->maxValue - sl->minValue));
        } else if (auto* o = host->dragScroll.get()) {
            auto* sv = o->get<ScrollView>();
            if (sv && sv->scrolling && sv->content) {
                // The content follows the finger but never uncovers the view: its top stays at or
                // above the view's top, its bottom at or below the view's bottom.
                StageRect view = uiRect(*o), content = uiRect(*sv->content);
                float want = content.cy + (y - host->dragLastY);  // stage y, down
                float lo = view.cy + view.h / 2 - content.h / 2, hi = view.cy - view.h / 2 + content.h / 2;
                float cy = content.h <= view.h ? hi : std::clamp(want, lo, hi);
                float dy = content.cy - cy;  // the scene is y up
                float k = sv->content->parent() ? sv->content->parent()->worldScale().y : 1.0f;
                sv->content->local().position.y += k != 0 ? dy / k : dy;
                sv->scroll.y += dy;
            }
            host->dragLastY = y;
        }
        return 0;
    }
    if (phase == 2) {
        host->dragSlider.reset();
        host->dragScroll.reset();
        return 0;
    }
    e.pointerDown({x, 1280.0f - y});
    std::vector<UiItem> items;
    layoutUi(e, items);
    // The topmost picture or control takes the touch; a bare label lets it through to the
    // control it labels.
    SceneObject* c = touchTargetAt(items, x, y).control;
    if (!c) return 0;
    if (c->get<Button>()) {
        std::string why;
        return e.queuePress(c, why) ? 1 : 0;
    }
    if (auto* in = c->get<InputField>()) {
        if (!in->interactable) return 0;
        host->focus.reset(c);
        return 2;
    }
    if (auto* sl = c->get<Slider>()) {
        if (!sl->interactable) return 0;
        host->dragSlider.reset(c);
        zt_pointer(1, x, y);
        return 3;
    }
    host->dragScroll.reset(c);
    host->dragLastY = y;
    return 4;
}

// The text typed into the phone's keyboard over an input field; its end-of-edit actions run.
EMSCRIPTEN_KEEPALIVE int zt_input_commit(const char* path, const char* text) {
    if (!host || !host->engine) return 0;
    std::string err;
    SceneObject* o = object(path, err);
    auto* in = o ? o->get<InputField>() : nullptr;
    if (!in || !o->activeInHierarchy() || !in->interactable) return 0;
    in->text = text;
    Ref<Component> guard(in);
    for (size_t i = 0; guard && i < in->onEndEdit.size(); ++i) in->onEndEdit[i].run(*host->engine, o);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* zt_hook(const char* query) {
    if (!host || !host->engine) return "{\"error\":\"the game has not started\"}";
    auto q = nlohmann::json::parse(query, nullptr, false);
    if (!q.is_object()) return "{\"error\":\"malformed query\"}";
    hookReply = hook(q).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return hookReply.c_str();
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
EMSCRIPTEN_KEEPALIVE void zt_accel(float x, float y, float z) {
    if (host && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) host->accel.reading(x, y, z);
}
EMSCRIPTEN_KEEPALIVE void zt_reach(int code) {
    if (host)
        host->network.set(code == 2   ? Reachability::ViaLocalArea
                          : code == 1 ? Reachability::ViaCarrier
                                      : Reachability::NotReachable);
}
EMSCRIPTEN_KEEPALIVE void zt_qr_decoded(const char* text) {
    if (host) host->qr.decoded(text);
}
EMSCRIPTEN_KEEPALIVE void zt_http_done(int id, int status, int error, const char* body) {
    if (host) host->http.finished(id, status, error != 0, body);
}

int main() { return 0; }
}
