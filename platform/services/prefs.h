#pragma once
// The persistent preference store: string key -> string, 32-bit int or 32-bit float.
// A missing key reads as "" or 0. Every write is durable once the call returns.
#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual std::string getString(std::string_view key) const = 0;
    virtual int32_t getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
};

}  // namespace zt
