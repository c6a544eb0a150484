#pragma once
// The device services of the web host. Each one forwards to the page's JavaScript (bridge.js),
// which owns the browser APIs; the page reports back through the zt_* entry points of main.cpp.
// State that the game reads every frame (preferences, the last fix, the heading) is kept here so
// a read never crosses into JavaScript.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/audio.h"
#include "platform/services/device.h"
#include "platform/services/http.h"
#include "platform/services/location.h"
#include "platform/services/opener.h"
#include "platform/services/prefs.h"
#include "platform/services/qr.h"
#include "platform/sim/memory_prefs.h"

namespace zt {

// localStorage under "zootrail:" keys; each value carries its type ("s:", "i:", "f:"). Reads are
// served from a memory copy, like the headless store's.
class WebPrefs : public PrefStore {
public:
    void loadAll();  // reads every namespaced key once, at boot
    std::string getString(std::string_view key) const override { return cache_.getString(key); }
    int32_t getInt(std::string_view key) const override { return cache_.getInt(key); }
    float getFloat(std::string_view key) const override { return cache_.getFloat(key); }
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    void setString(std::string_view key, std::string_view value) override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    char typeOf(std::string_view key) const { return cache_.typeOf(key); }

private:
    void store(std::string_view key, char type, const std::string& text);
    MemoryPrefs cache_;
};

class WebHttp : public HttpClient {
public:
    std::shared_ptr<HttpRequest> send(HttpMethod method, const std::string& url) override;
    void poll() override;
    void finished(int id, long status, bool error, std::string body);

private:
    std::map<int, std::shared_ptr<HttpRequest>> inFlight_;
    std::vector<std::pair<int, HttpResult>> done_;
    int nextId_ = 1;
};

class WebLocation : public LocationService {
public:
    bool isEnabledByUser() const override { return enabledByUser_; }
    void start(float desiredAccuracy, float updateDistance) override;
    void stop() override;
    LocationStatus status() const override { return status_; }
    LocationFix lastData() const override { return fix_; }
    void fix(double lat, double lon, double alt, double accuracy, double timestamp);
    void error(int code);  // 1 permission denied, 2 unavailable, 3 timeout
    void disabled();       // the page learnt that the user refused location for this site

private:
    bool enabledByUser_ = true;
    LocationStatus status_ = LocationStatus::Stopped;
    LocationFix fix_;
    int errorsThisWatch_ = 0;
};

class WebCompass : public Compass {
public:
    void setEnabled(bool on) override;
    bool enabled() const override { return enabled_; }
    float magneticHeading() const override { return heading_; }
    float trueHeading() const override { return heading_; }
    bool available() const override { return available_; }
    void heading(float deg) { heading_ = deg, available_ = true; }
    void missing() { available_ = false; }  // the page heard no heading after switching it on

private:
    bool enabled_ = false;
    bool available_ = true;
    float heading_ = 0;
};

class WebAccelerometer : public Accelerometer {
public:
    void read(float& x, float& y, float& z) const override { x = x_, y = y_, z = z_; }
    void reading(float x, float y, float z) { x_ = x, y_ = y, z_ = z; }

private:
    float x_ = 0, y_ = 0, z_ = -1;
};

class WebVibrator : public Vibrator {
public:
    void vibrate() override;
};

class WebNetwork : public Network {
public:
    Reachability reachability() const override { return reach_; }
    void set(Reachability r) { reach_ = r; }

private:
    Reachability reach_ = Reachability::ViaLocalArea;
};

// Decoding runs in the page; a decoded text waits here until the game takes it, and the page
// decodes nothing more until the game resumes the scanner.
class WebQr : public QrScanner {
public:
    void start() override;
    void stop() override;
    void resume() override;
    bool running() const override { return running_; }
    std::optional<std::string> take() override;
    void decoded(std::string text);
    bool paused() const { return paused_; }
    const std::string& lastDelivered() const { return last_; }

private:
    bool running_ = false, paused_ = false;
    std::optional<std::string> pending_;
    std::string last_;
};

class WebOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

class WebAudio : public AudioOut {
public:
    void play(const std::string& sourceName, const std::string& clip, bool loop) override;
    void stop(const std::string& sourceName, const std::string& clip) override;
};

}  // namespace zt
