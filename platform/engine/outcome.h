#pragma once
// The one shape of a recoverable failure (bad content, a bad scenario line, a file that does not
// read): an Outcome holds either the value or a Fault, a message naming the file, object and field
// as far as the failing step knows them (callers put what they know in front). It is [[nodiscard]],
// so a failure is handled or visibly let go (`static_cast<void>(…)` with the reason beside it).
// `Outcome<>` carries no value. Nothing in here throws or allocates beyond the message.
//
//   Outcome<nlohmann::json> read(...);
//   auto doc = read(...);
//   if (!doc) return fault("course.json: " + doc.error());
//   use(*doc);
//
// A broken invariant (a fault in the program, not in its input) is no Outcome: see ZT_ASSERT.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/util/invariant.h"

namespace zt {

// Why a step failed.
struct Fault {
    std::string message;
};

inline Fault fault(std::string message) { return Fault{std::move(message)}; }

template <class T = void>
class [[nodiscard]] Outcome {
public:
    // Implicit, so that a step reads `return value;` and `return fault(…);`.
    Outcome(T value) : value_(std::move(value)) {}
    Outcome(Fault f) : error_(std::move(f.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(value()); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& value() {
        ZT_ASSERT(ok(), "the value of a failed outcome");
        return *value_;
    }
    const T& value() const {
        ZT_ASSERT(ok(), "the value of a failed outcome");
        return *value_;
    }

    // The value, or `fallback` when it failed (for a caller to whom a failure is just "none").
    T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

    // The message; empty when it worked.
    const std::string& error() const { return error_; }
    // The same failure, for passing on (optionally with the caller's place in front).
    Fault fault(std::string_view before = {}) const { return Fault{std::string(before) + error_}; }

private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Fault f) : failed_(true), error_(std::move(f.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    Fault fault(std::string_view before = {}) const { return Fault{std::string(before) + error_}; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace zt
