// Per-frame cost and allocations of a scene with the play state, the sound player and a
// behaviour that does what station guidance does every frame (distance, needle, text); and of
// Mission Mode's busiest frame, mission 4's fourteen falling boxes against their triggers.
// The allocation counter must read 0 in steady state.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "location/gps_calc.h"
#include "missions/mission_falling.h"
#include "missions/mission_manager.h"
#include "platform/content/library.h"
#include "platform/engine/builtins.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/settings.h"
#include "platform/sim/memory_prefs.h"
#include "platform/sim/sim_devices.h"
#include "platform/ui/controls.h"
#include "shell/game_classes.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "tests/support/alloc_counter.h"

namespace zt {
namespace {

// Like a station's guidance: distance to a target, the needle, and the distance line.
class GuidanceLike : public Behaviour {
public:
    Ref<Text> distanceText;
    Ref<SceneObject> needle;
    void start() override { calc = object().get<GpsCalc>(); }
    void update() override {
        auto* lm = LoadManager::Ins();
        if (!lm || !calc) return;
        double d = calc->distance(lm->myLat, lm->myLon, 35.1905, 129.0410);
        float a =
            geo::AngleFromCoordinate(static_cast<float>(lm->myLat), static_cast<float>(lm->myLon), 35.1905f, 129.0410f);
        if (needle) needle->setLocalRotation(Quat::fromEuler({0, 0, a}));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0fm", d);
        if (distanceText) distanceText->text.assign(buf);
    }
    static void describe(ClassInfo<GuidanceLike>& c) {
        c.field("distanceText", &GuidanceLike::distanceText).field("needle", &GuidanceLike::needle);
    }
    GpsCalc* calc = nullptr;
};

void BM_Frame(benchmark::State& state) {
    ClassRegistry classes;
    registerGameClasses(classes);
    classes.add<GuidanceLike>("GuidanceLike");
    auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    auto content = std::move(*opened);
    auto guidance = nlohmann::json::parse(R"({"objects": [
        {"name": "Guide", "components": [{"type": "GpsCalc"},
           {"type": "GuidanceLike", "distanceText": "Distance", "needle": "Needle"}]},
        {"name": "Distance", "components": [{"type": "Text", "text": "0000000m"}]},
        {"name": "Needle"}]})");
    auto scenes = content->scenes();
    scenes.push_back({"Guidance", "guidance.json", guidance});
    auto lib = ContentLibrary::fromScenes(scenes, content->documents());

    MemoryPrefs prefs;
    SimLocation loc;
    SimCompass compass;
    SimHttp http;
    Settings settings;
    Services svc{&prefs, &http, &loc, &compass, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &settings};
    Engine e(classes, *lib, svc);
    e.buildScene(lib->scenes()[0].name);
    http.script(HttpMethod::PostEmptyForm, "release_check_quillbrook.php", false, "1");
    e.frame();
    e.loadScene("Guidance");
    e.flushPendingLoad();
    loc.report(35.19, 129.04);
    if (auto* lm = LoadManager::Ins()) lm->gpsOn = true;
    for (int i = 0; i < 120; ++i) e.frame();  // warm up: starts, first texts, the release reply

    long before = test::allocationCount();
    for (auto _ : state) e.frame();
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(test::allocationCount() - before) /
                                                                 static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Frame);

// Mission 4 as a player meets it: the mission drawn, started at its spot, its introduction over
// and the falling running, several seconds in (so boxes have come round again).
void BM_Mission4Frame(benchmark::State& state) {
    ClassRegistry classes;
    registerGameClasses(classes);
    auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    auto content = std::move(*opened);
    MemoryPrefs prefs;
    prefs.setInt(keys::kMissionStarted[3], 1);
    SimLocation loc;
    SimCompass compass;
    SimHttp http;
    SimQr qr;
    SimAudio audio;
    SimVibrator vibrator;
    Settings settings;
    Services svc{&prefs, &http, &loc, &compass, nullptr, &vibrator, nullptr, &qr, nullptr, &audio, &settings};
    Engine e(classes, *content, svc);
    e.setFrameTime(1.0f / 30.0f);
    e.buildScene(content->scenes()[0].name);
    e.frame();
    e.loadScene("Mission Mode");
    e.flushPendingLoad();
    auto* lm = LoadManager::Ins();
    if (lm) lm->missionMode = true, lm->arMode = false;
    e.frame();
    auto* mm = e.findFirst<MissionManager>();
    if (!mm || MissionManager::MissionNumber(mm->curGame.get()) != 4) {
        state.SkipWithError("Mission Mode did not draw mission 4");
        return;
    }
    mm->MissionPlay();
    for (int i = 0; i < 300; ++i) e.frame();
    auto* falling = mm->object().get<MissionFalling>();
    if (!falling || !falling->falling()) {
        state.SkipWithError("mission 4's falling did not start");
        return;
    }
    long before = test::allocationCount();
    for (auto _ : state) e.frame();
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(test::allocationCount() - before) /
                                                                 static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Mission4Frame);

}  // namespace
}  // namespace zt

BENCHMARK_MAIN();
