#pragma once
// Helpers for Component::checkContent: the first missing or out-of-range scene value fills `err`
// as "field: what is wrong"; the loader adds the file, the object and the class.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"

namespace zt::check {

template <class T>
bool wired(const Ref<T>& ref, const char* field, std::string& err) {
    if (ref) return true;
    err = std::string(field) + ": must be wired to an object";
    return false;
}

// A list the behaviour indexes up to `minimum - 1`, every entry wired.
template <class T>
bool wiredList(const std::vector<Ref<T>>& list, size_t minimum, const char* field, std::string& err) {
    if (list.size() < minimum) {
        err = std::string(field) + ": needs at least " + std::to_string(minimum) +
              (minimum == 1 ? " entry, has " : " entries, has ") + std::to_string(list.size());
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            err = std::string(field) + "[" + std::to_string(i) + "]: must be wired to an object";
            return false;
        }
    return true;
}

inline bool notEmpty(const std::string& value, const char* field, std::string& err) {
    if (!value.empty()) return true;
    err = std::string(field) + ": must not be empty";
    return false;
}

inline bool positive(double value, const char* field, std::string& err) {
    if (value > 0) return true;  // NaN fails too
    err = std::string(field) + ": must be greater than 0";
    return false;
}

inline bool notNegative(double value, const char* field, std::string& err) {
    if (value >= 0) return true;  // NaN fails too
    err = std::string(field) + ": must be 0 or more";
    return false;
}

}  // namespace zt::check
