#pragma once
// A preference store that lives only as long as the process: for the simulator, for tests,
// and as the read cache of the persistent stores so every store answers reads the same way.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/prefs.h"

namespace zt {

class MemoryPrefs : public PrefStore {
public:
    using Value = std::variant<std::string, int32_t, float>;

    std::string getString(std::string_view key) const override;
    int32_t getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    bool hasKey(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    // 's', 'i' or 'f' for a stored key, 0 for a missing one.
    char typeOf(std::string_view key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return 0;
        return "sif"[it->second.index()];
    }

    // Every stored key with its value, in key order.
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    void set(std::string_view key, Value value);
    template <class T>
    T read(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace zt
