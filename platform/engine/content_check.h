#pragma once
// Helpers for Component::checkContent: the first missing or out-of-range scene value is a fault
// "field: what is wrong"; the loader adds the file, the object and the class.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/outcome.h"
#include "platform/engine/scene_object.h"

namespace zt::check {

template <class T>
Outcome<> wired(const Ref<T>& ref, const char* field) {
    if (ref) return {};
    return fault(std::string(field) + ": must be wired to an object");
}

// A list the behaviour indexes up to `minimum - 1`, every entry wired.
template <class T>
Outcome<> wiredList(const std::vector<Ref<T>>& list, size_t minimum, const char* field) {
    if (list.size() < minimum)
        return fault(std::string(field) + ": needs at least " + std::to_string(minimum) +
                     (minimum == 1 ? " entry, has " : " entries, has ") + std::to_string(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) return fault(std::string(field) + "[" + std::to_string(i) + "]: must be wired to an object");
    return {};
}

inline Outcome<> notEmpty(const std::string& value, const char* field) {
    if (!value.empty()) return {};
    return fault(std::string(field) + ": must not be empty");
}

inline Outcome<> positive(double value, const char* field) {
    if (value > 0) return {};  // NaN fails too
    return fault(std::string(field) + ": must be greater than 0");
}

inline Outcome<> notNegative(double value, const char* field) {
    if (value >= 0) return {};  // NaN fails too
    return fault(std::string(field) + ": must be 0 or more");
}

// The first fault of several checks, in the order given (each check only reads).
template <class... Checks>
Outcome<> all(Checks... checks) {
    static_assert((std::is_same_v<Checks, Outcome<>> && ...), "check::all takes the checks' outcomes");
    Outcome<> first;
    auto keep = [&first](Outcome<>& c) {
        if (first && !c) first = std::move(c);
    };
    (keep(checks), ...);
    return first;
}

}  // namespace zt::check
