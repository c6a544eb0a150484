#pragma once
// Settings of a deployment (the game's server, the connectivity probe, the web-form addresses),
// given by the host: command-line options on the desk, the site's configuration on the web.
#include <map>
#include <string>

namespace zt {

class Settings {
public:
    // The value, or `fallback` when the host did not set it.
    std::string get(const std::string& key, const std::string& fallback) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace zt
