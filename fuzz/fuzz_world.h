#pragma once
// What the fuzz targets share: the shipped content, read once, and a game over simulated devices
// built fresh for each input, so that every input is judged on its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/services/settings.h"
#include "platform/sim/memory_prefs.h"
#include "platform/sim/sim_devices.h"
#include "shell/game_classes.h"
#include "shell/load_manager.h"
#include "shell/qr_decode_test.h"

namespace zt::fuzz {

inline const ContentLibrary& shippedContent() {
    static std::unique_ptr<ContentLibrary> content = [] {
        auto c = ContentLibrary::open(ZT_CONTENT_DIR);
        if (!c) __builtin_trap();  // the harness itself is broken
        return std::move(*c);
    }();
    return *content;
}

inline const ClassRegistry& classes() {
    static ClassRegistry r = [] {
        ClassRegistry c;
        registerGameClasses(c);
        return c;
    }();
    return r;
}

struct Game {
    MemoryPrefs prefs;
    SimLocation location;
    SimCompass compass;
    SimAccelerometer accel;
    SimVibrator vibrator;
    SimNetwork network;
    SimHttp http;
    SimQr qr;
    SimOpener opener;
    SimAudio audio;
    Settings settings;
    std::unique_ptr<Engine> engine;

    // Starts at the title scene of `content`.
    void start(const ContentLibrary& content) {
        Services svc{&prefs, &http, &location, &compass, &accel, &vibrator, &network, &qr, &opener, &audio, &settings};
        engine = std::make_unique<Engine>(classes(), content, svc);
        engine->buildScene(content.scenes()[0].name);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
    void load(const std::string& scene) {
        engine->loadScene(scene);
        engine->flushPendingLoad();
    }

    // The shipped game at a scanner: every station form set to a test address, the play state
    // in AR mode (the map's scanner) or Mission Mode.
    void startAtScanner(bool mission) {
        for (const auto& f : QRDecodeTest::kForms)
            settings.set(f.settingKey, std::string("https://forms.test/") + f.payload);
        start(shippedContent());
        frames(2);
        LoadManager* lm = LoadManager::Ins();
        if (!lm) __builtin_trap();
        lm->arMode = !mission;
        lm->missionMode = mission;
        load(mission ? "Mission Mode" : "QRScene");
    }
};

}  // namespace zt::fuzz
