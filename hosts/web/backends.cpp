/*
 * Carries each device request of the game to the page's JavaScript and turns the page's reports
 * into state the game can read without leaving C++. Requests go out through the zt_js_* calls at
 * once; answers come back later through methods such as finished(), fix() and decoded(), which
 * change only members. Preferences differ: their writes go to the page and to a memory copy
 * together, so loadAll() must run before the first read for stored values to be seen.
 */
#include "hosts/web/backends.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "hosts/web/bridge.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/entered_text.h"

namespace zt {

// ---------------------------------------------------------------- preferences

void WebPrefs::loadAll() {
    // Cleared first, so a null, malformed or non-object reply leaves the store empty rather than
    // holding old values.
    cache_.deleteAll();
    char* raw = zt_js_prefs_load();
    if (!raw) return;
    // With exceptions turned off, bad JSON yields a discarded value, which the is_object() test
    // below rejects.
    auto all = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!all.is_object()) return;
    for (auto& [key, stored] : all.items()) {
        if (!stored.is_string()) continue;
        const std::string& s = stored.get_ref<const std::string&>();
        // "i:42" has its type at 0, the colon at 1 and its text from 2; "s:" alone passes as an
        // empty string.
        if (s.size() < 2 || s[1] != ':') continue;
        const char* text = s.c_str() + 2;
        switch (s[0]) {
            case 's': cache_.setString(key, text); break;
            case 'i': cache_.setInt(key, static_cast<int32_t>(std::strtol(text, nullptr, 10))); break;
            case 'f': cache_.setFloat(key, std::strtof(text, nullptr)); break;
            default: break;  // not ours
        }
    }
}

void WebPrefs::store(std::string_view key, char type, const std::string& text) {
    // A string_view need not end in a NUL, which the bridge's C strings require, hence the copy.
    std::string k(key), stored = std::string(1, type) + ":" + text;
    zt_js_prefs_set(k.c_str(), stored.c_str());  // localStorage writes are synchronous
}
void WebPrefs::setString(std::string_view key, std::string_view value) {
    store(key, 's', std::string(value));
    cache_.setString(key, value);
}
void WebPrefs::setInt(std::string_view key, int32_t value) {
    store(key, 'i', std::to_string(value));
    cache_.setInt(key, value);
}
void WebPrefs::setFloat(std::string_view key, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));  // round-trips a float
    store(key, 'f', buf);
    cache_.setFloat(key, value);
}
void WebPrefs::deleteKey(std::string_view key) {
    std::string k(key);
    zt_js_prefs_remove(k.c_str());
    cache_.deleteKey(key);
}
void WebPrefs::deleteAll() {
    zt_js_prefs_clear();
    cache_.deleteAll();
}

// ---------------------------------------------------------------- HTTP

std::shared_ptr<HttpRequest> WebHttp::send(HttpMethod method, const std::string& url) {
    auto req = std::make_shared<HttpRequest>(method, url);
    int id = nextId_++;
    // The map shares ownership, so the request outlives a caller that drops its pointer, until
    // poll() delivers the result.
    inFlight_[id] = req;
    zt_js_http(id, method == HttpMethod::PostEmptyForm ? 1 : 0, url.c_str());
    return req;
}

void WebHttp::finished(int id, long status, bool error, std::string body) {
    HttpResult r;
    r.done = true;
    r.error = error;
    r.status = status;
    if (error)
        r.errorText = std::move(body);
    else
        r.body = std::move(body);
    done_.emplace_back(id, std::move(r));
}

// Replies arrive between frames; they become visible to the game only here, at the frame's start.
void WebHttp::poll() {
    for (auto& [id, result] : done_) {
        auto it = inFlight_.find(id);
        // Delivery erases the id, so a second result for the same request finds nothing and is
        // dropped.
        if (it == inFlight_.end()) continue;
        it->second->result = std::move(result);
        inFlight_.erase(it);
    }
    done_.clear();
}

// ---------------------------------------------------------------- location and compass

void WebLocation::start(float, float) {
    // Stopped and Failed both pass, so a failed service can be started again, with its error count
    // back at zero.
    if (!enabledByUser_ || status_ == LocationStatus::Running || status_ == LocationStatus::Initializing) return;
    status_ = LocationStatus::Initializing;
    errorsThisWatch_ = 0;
    zt_js_geo(1);
}

// The last fix is kept, so lastData() still returns it after a stop.
void WebLocation::stop() {
    if (status_ != LocationStatus::Stopped) zt_js_geo(0);
    status_ = LocationStatus::Stopped;
}

void WebLocation::fix(double lat, double lon, double alt, double accuracy, double timestamp) {
    if (status_ == LocationStatus::Stopped) return;
    if (!isValidFix(lat, lon)) return;  // the last good fix stays
    fix_.latitude = lat;
    fix_.longitude = lon;
    // A reading no float could hold (or not a number) is no altitude or accuracy in metres: unknown.
    auto reading = [](double v) { return codec::fits<float>(v) ? v : 0.0; };
    fix_.altitude = reading(alt);
    fix_.horizontalAccuracy = reading(accuracy);
    fix_.timestamp = timestamp;
    status_ = LocationStatus::Running;
}

// While Initializing, a first code 3 makes the count 1 and changes nothing; a second makes it 2
// and sets Failed. Once Running, errors are counted but the status holds. A later fix() turns
// Failed back into Running.
void WebLocation::error(int code) {
    if (status_ == LocationStatus::Stopped) return;
    if (code == 1) {
        disabled();
        return;
    }
    // Browsers often report a timeout or "unavailable" while the receiver is still warming up;
    // only a second error of the same watch means the service has failed.
    if (++errorsThisWatch_ >= 2 && status_ != LocationStatus::Running) status_ = LocationStatus::Failed;
}

// Nothing in this class sets the flag true again, so every later start() returns early.
void WebLocation::disabled() {
    enabledByUser_ = false;
    if (status_ != LocationStatus::Stopped) zt_js_geo(0);
    status_ = LocationStatus::Stopped;
}

void WebCompass::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    zt_js_compass(on ? 1 : 0);
}

// ---------------------------------------------------------------- small devices

void WebVibrator::vibrate() { zt_js_vibrate(); }

void WebQr::start() {
    running_ = true;
    paused_ = false;
    pending_.reset();
    zt_js_qr(1);
}
void WebQr::stop() {
    running_ = false;
    pending_.reset();
    zt_js_qr(0);
}
void WebQr::resume() {
    if (!running_) return;
    paused_ = false;
    zt_js_qr(2);
}
// A rejected text leaves paused_ false, so decoding goes on; an accepted one blocks further texts
// until resume() or start().
void WebQr::decoded(std::string text) {
    if (!running_ || paused_) return;          // decoded after a delivery: dropped
    if (!entered::codeAccepted(text)) return;  // no printed code: the scanner looks on
    paused_ = true;
    zt_js_qr(3);
    pending_ = std::move(text);
}
std::optional<std::string> WebQr::take() {
    if (!pending_) return std::nullopt;
    auto t = std::move(pending_);
    // Moving from an optional leaves it engaged, so without this reset the next take() would
    // deliver again.
    pending_.reset();
    last_ = *t;
    return t;
}

bool WebOpener::open(const std::string& url) {
    if (!isWebAddress(url)) return false;
    return zt_js_open(url.c_str()) != 0;
}

void WebAudio::play(const std::string& sourceName, const std::string& clip, bool loop) {
    zt_js_audio(1, sourceName.c_str(), clip.c_str(), loop ? 1 : 0);
}
void WebAudio::stop(const std::string& sourceName, const std::string& clip) {
    zt_js_audio(0, sourceName.c_str(), clip.c_str(), 0);
}

}  // namespace zt
