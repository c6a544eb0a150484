#pragma once
// Simulated devices: what the headless host and the tests drive and observe.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ar_camera.h"
#include "platform/services/audio.h"
#include "platform/services/device.h"
#include "platform/services/entered_text.h"
#include "platform/services/http.h"
#include "platform/services/location.h"
#include "platform/services/opener.h"
#include "platform/services/qr.h"

namespace zt {

class SimLocation : public LocationService {
public:
    bool isEnabledByUser() const override { return enabledByUser; }
    void start(float, float) override {
        ++startCalls;
        if (!enabledByUser || status_ == LocationStatus::Running || status_ == LocationStatus::Initializing) return;
        status_ =
            failNextStart ? LocationStatus::Failed : (hasFix_ ? LocationStatus::Running : LocationStatus::Initializing);
    }
    void stop() override { status_ = LocationStatus::Stopped; }
    LocationStatus status() const override { return status_; }
    LocationFix lastData() const override { return fix_; }

    using LocationService::report;  // what the filter made of the fixes (nothing filters here)
    // Test side. A fix that is not finite or off the globe is ignored: the last good one stays.
    // A receiver's fix, like a phone's, which a fix filter in front may drop, hold or smooth;
    // without an accuracy it keeps the last one's (5 m at first).
    bool report(double lat, double lon, double time = 0);
    bool report(double lat, double lon, double time, double accuracy);
    // An exact fix: it places the player, and a fix filter in front takes it as it is.
    bool place(double lat, double lon, double time);
    void setStatus(LocationStatus s) { status_ = s; }
    void setAccuracy(double metres) { fix_.horizontalAccuracy = metres; }  // of the last fix, and the next
    void restartDevice() { status_ = LocationStatus::Stopped; }

    bool enabledByUser = true;
    bool failNextStart = false;
    int startCalls = 0;

private:
    LocationStatus status_ = LocationStatus::Stopped;
    LocationFix fix_;
    bool hasFix_ = false;
};

class SimCompass : public Compass {
public:
    void setEnabled(bool on) override { enabled_ = on; }
    bool enabled() const override { return enabled_; }
    float magneticHeading() const override { return heading; }
    float trueHeading() const override { return heading; }
    bool available() const override { return present; }
    float heading = 0;
    bool present = true;

private:
    bool enabled_ = false;
};

// The camera behind an AR view: the test says what the device gives (a live image by default,
// or a refusal, or none) and turns the phone by setting its angles.
class SimArCamera : public ArCamera {
public:
    void want(bool on) override { wanted_ = on; }
    bool wanted() const override { return wanted_; }
    CameraFeed feed() const override { return wanted_ ? gives : CameraFeed::Off; }
    DeviceAngles orientation() const override { return angles; }
    bool groundPose(ArPose& out) const override {
        if (!tracked) return false;
        out = pose;
        return true;
    }
    CameraFeed gives = CameraFeed::Live;
    DeviceAngles angles;
    bool tracked = false;  // the browser places the content on the ground (`pose`)
    ArPose pose;

private:
    bool wanted_ = false;
};

class SimAccelerometer : public Accelerometer {
public:
    void read(float& x, float& y, float& z) const override { x = ax, y = ay, z = az; }
    float ax = 0, ay = 0, az = -1;
};

class SimVibrator : public Vibrator {
public:
    void vibrate() override { ++count; }
    int count = 0;
};

class SimNetwork : public Network {
public:
    Reachability reachability() const override { return reach; }
    Reachability reach = Reachability::ViaLocalArea;
};

// Requests stay pending until a scripted reply whose path ends the address answers them.
class SimHttp : public HttpClient {
public:
    std::shared_ptr<HttpRequest> send(HttpMethod m, const std::string& url) override;
    void poll() override;
    // Queues the reply for the next request with this method whose address ends with `suffix`.
    void script(HttpMethod m, std::string suffix, bool error, std::string body);
    void dropPending() { pending_.clear(); }
    const std::vector<std::string>& sent() const { return sent_; }
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Reply {
        HttpMethod method;
        std::string suffix;
        bool error;
        std::string body;
    };
    std::vector<std::shared_ptr<HttpRequest>> pending_;
    std::deque<Reply> replies_;
    std::vector<std::string> sent_;
};

class SimQr : public QrScanner {
public:
    void start() override { running_ = true, paused_ = false; }
    void stop() override { running_ = false; }
    void resume() override { paused_ = false; }
    bool running() const override { return running_; }
    std::optional<std::string> take() override;
    // Test side. `decode` queues the text whatever the scanner is doing (it is handed over once
    // the scanner runs and is not paused); `offer` is the phone's camera: it decodes only while
    // the scanner runs, is not paused and holds no text yet, and says whether it took the text.
    // Either way a payload no printed code could be is refused, as the web host's scanner does.
    void decode(std::string text) {
        if (entered::codeAccepted(text)) queue_.push_back(std::move(text));
    }
    bool offer(std::string text);
    bool paused() const { return paused_; }

private:
    bool running_ = false, paused_ = false;
    std::deque<std::string> queue_;
};

class SimOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        if (!isWebAddress(url)) return false;
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class SimAudio : public AudioOut {
public:
    void play(const std::string&, const std::string&, bool) override { ++plays; }
    void stop(const std::string&, const std::string&) override { ++stops; }
    int plays = 0, stops = 0;
};

}  // namespace zt
