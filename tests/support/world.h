#pragma once
// A small test world: inline scenes, simulated devices, frames at 1/30 s.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/services/settings.h"
#include "platform/sim/memory_prefs.h"
#include "platform/sim/sim_devices.h"
#include "shell/game_classes.h"

namespace zt::test {

struct World {
    ClassRegistry classes;
    std::unique_ptr<ContentLibrary> content;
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
    SimArCamera arCamera;
    Settings settings;
    std::unique_ptr<Engine> engine;

    World() { registerGameClasses(classes); }

    // The data documents inline scenes come with: the shipped course unless a test sets its own.
    std::vector<DataEntry> documents = shippedDocuments();

    // Scenes as (name, JSON text); the first is built at once.
    void open(const std::vector<std::pair<std::string, std::string>>& scenes) {
        std::vector<SceneEntry> list;
        for (auto& [name, text] : scenes) list.push_back({name, name + ".json", nlohmann::json::parse(text)});
        content = ContentLibrary::fromScenes(std::move(list), documents);
        start();
    }
    static std::vector<DataEntry> shippedDocuments() {
#ifdef ZT_CONTENT_DIR
        // Read once per test run.
        static const std::vector<DataEntry> docs = [] {
            auto shipped = ContentLibrary::open(ZT_CONTENT_DIR);
            return shipped ? (*shipped)->documents() : std::vector<DataEntry>{};
        }();
        return docs;
#else
        return {};
#endif
    }
#ifdef ZT_CONTENT_DIR
    // The game's own content; false (with the reason) when it does not open.
    bool openShipped(std::string& err) {
        auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
        if (!opened) return err = opened.error(), false;
        content = std::move(*opened);
        start();
        return true;
    }
#endif
    // A new engine over the same content and devices (the preference store is kept): the
    // application starting again. Its first scene is built at once.
    void start(uint64_t seed = 1) {
        engine.reset();
        Services svc{&prefs,   &http, &location, &compass, &accel,    &vibrator,
                     &network, &qr,   &opener,   &audio,   &settings, &arCamera};
        engine = std::make_unique<Engine>(classes, *content, svc);
        engine->random().reseed(seed);
        engine->buildScene(content->scenes()[0].name);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
    SceneObject* find(const std::string& path) { return engine->find(path); }
    std::vector<std::string> journal(Event kind) const {
        std::vector<std::string> out;
        for (auto& e : engine->journal().entries())
            if (e.kind == kind) out.push_back(e.text);
        return out;
    }
};

}  // namespace zt::test
