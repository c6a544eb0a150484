/*
 * Lets a test feed in position fixes, HTTP replies and scanned texts, which the game then reads
 * through the ordinary service interfaces. A fix takes effect as soon as it is reported. A request
 * waits in pending_ until poll() pairs it with a scripted reply, and a scanned text waits in
 * queue_ until take() hands it over and pauses the scanner.
 */
#include "platform/sim/sim_devices.h"

#include <algorithm>

namespace zt {

bool SimLocation::report(double lat, double lon, double time) {
    return report(lat, lon, time, fix_.horizontalAccuracy > 0 ? fix_.horizontalAccuracy : 5);
}

bool SimLocation::report(double lat, double lon, double time, double accuracy) {
    if (!isValidFix(lat, lon)) return false;
    fix_.latitude = lat;
    fix_.longitude = lon;
    fix_.horizontalAccuracy = accuracy;
    fix_.timestamp = time;
    // Cleared on every report so that a fix after place() is not still marked exact; place() sets
    // the flag again once this has returned.
    fix_.exact = false;
    hasFix_ = true;
    // Only a service that is starting moves on. A fix reported while stopped is just kept, and
    // hasFix_ then lets the next start() go straight to Running.
    if (status_ == LocationStatus::Initializing) status_ = LocationStatus::Running;
    return true;
}

bool SimLocation::place(double lat, double lon, double time) {
    if (!report(lat, lon, time)) return false;
    fix_.exact = true;
    return true;
}

std::shared_ptr<HttpRequest> SimHttp::send(HttpMethod m, const std::string& url) {
    auto r = std::make_shared<HttpRequest>(m, url);
    sent_.push_back(url);
    pending_.push_back(r);
    return r;
}

void SimHttp::script(HttpMethod m, std::string suffix, bool error, std::string body) {
    replies_.push_back({m, std::move(suffix), error, std::move(body)});
}

void SimHttp::poll() {
    for (auto& req : pending_) {
        // The oldest matching reply wins and is used up, so two scripts for one suffix answer two
        // requests in turn.
        for (auto it = replies_.begin(); it != replies_.end(); ++it) {
            const std::string& u = req->url;
            bool ends = u.size() >= it->suffix.size() &&
                        u.compare(u.size() - it->suffix.size(), it->suffix.size(), it->suffix) == 0;
            if (it->method != req->method || !ends) continue;
            req->result.error = it->error;
            req->result.status = it->error ? 0 : 200;
            req->result.body = it->error ? "" : it->body;
            req->result.errorText = it->error ? "scripted failure" : "";
            req->result.done = true;
            replies_.erase(it);
            break;
        }
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](auto& r) { return r->isDone(); }),
                   pending_.end());
}

bool SimQr::offer(std::string text) {
    if (!running_ || paused_ || !queue_.empty() || !entered::codeAccepted(text)) return false;
    queue_.push_back(std::move(text));
    return true;
}

std::optional<std::string> SimQr::take() {
    if (!running_ || paused_ || queue_.empty()) return std::nullopt;
    std::string t = std::move(queue_.front());
    queue_.pop_front();
    paused_ = true;
    return t;
}

}  // namespace zt
