#include "platform/sim/memory_prefs.h"

#include <utility>

namespace zt {

// A key holding another type reads as empty, the way the device stores behave, so the game
// cannot come to depend on a conversion only the simulator does.
template <class T>
T MemoryPrefs::read(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T{};
}

std::string MemoryPrefs::getString(std::string_view key) const { return read<std::string>(key); }
int32_t MemoryPrefs::getInt(std::string_view key) const { return read<int32_t>(key); }
float MemoryPrefs::getFloat(std::string_view key) const { return read<float>(key); }
bool MemoryPrefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefs::set(std::string_view key, Value value) {
    if (auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void MemoryPrefs::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
void MemoryPrefs::setInt(std::string_view key, int32_t value) { set(key, value); }
void MemoryPrefs::setFloat(std::string_view key, float value) { set(key, value); }

void MemoryPrefs::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryPrefs::deleteAll() { values_.clear(); }

}  // namespace zt
