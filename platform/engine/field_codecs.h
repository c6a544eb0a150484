#pragma once
// How each field type is read from content and, for scalars, from scenario text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/load_context.h"
#include "platform/engine/outcome.h"
#include "platform/engine/reflect.h"
#include "platform/util/cut.h"

namespace zt {

namespace codec {
// The longest text a content field holds: a screen's label, a line of dialogue, a picture's name.
// (The longest shipped is a few hundred bytes; breaking a text into lines and checking its layout
// cost grows with it.)
inline constexpr size_t kMaxTextBytes = 4000;
// Refuses a text longer than kMaxTextBytes, saying so.
Outcome<> textLength(const std::string& text);
// Refuses any key of a content object that is not among `known`, naming it ("unknown key
// 'secnds' (say, who, seconds)"); "comment" is always allowed.
Outcome<> onlyKeys(const nlohmann::json& object, std::initializer_list<const char*> known);
std::string numberText(double v);
bool parseNumber(std::string_view text, double& out);
std::string kindOf(const nlohmann::json& v);
// A JSON number into a float, refused (with a message) when it does not fit.
Outcome<float> toFloat(const nlohmann::json& v);

// A double into N when it is a value N holds (whole for integers); never a cast out of range.
template <class N>
bool fits(double d) {
    // Infinity and NaN are dropped first, so the comparisons below see finite values only.
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<N>) {
        // The bounds are powers of two, exact in a double: [min, max + 1).
        constexpr double lo = static_cast<double>(std::numeric_limits<N>::min());
        // Max itself may not be exact in a double, so the limit is built from half of it: for a
        // 32-bit int, 2 * (1073741823 + 1) = 2147483648, and d must stay below that. For 64-bit
        // types a test against max would let the rounded-up limit through.
        constexpr double hi = 2.0 * static_cast<double>(std::numeric_limits<N>::max() / 2 + 1);
        return d == std::floor(d) && d >= lo && d < hi;
    } else {
        return std::fabs(d) <= static_cast<double>(std::numeric_limits<N>::max());
    }
}
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static Outcome<> load(bool& f, const nlohmann::json& v, LoadContext&) {
        if (!v.is_boolean()) return fault("expected true or false, got " + codec::kindOf(v));
        f = v.get<bool>();
        return {};
    }
    static Outcome<> fromText(bool& f, std::string_view t) {
        // Both spellings are read, but toText writes the lower-case one, which reads back here.
        // Other text, such as "1", is a fault and leaves f as it was.
        if (t == "true" || t == "True") {
            f = true;
            return {};
        }
        if (t == "false" || t == "False") {
            f = false;
            return {};
        }
        return fault("expected true or false, got '" + std::string(t) + "'");
    }
    static std::string toText(bool f) { return f ? "true" : "false"; }
};

template <class N>
requires std::is_arithmetic_v<N>
struct FieldCodec<N> {
    static Outcome<> load(N& f, const nlohmann::json& v, LoadContext&) {
        if (!v.is_number()) return fault("expected a number, got " + codec::kindOf(v));
        if constexpr (std::is_integral_v<N>) {
            if (v.is_number_integer()) {  // exact, also beyond 2^53
                // JSON integers are compared as integers, because a detour through double would
                // round large ones. The signed and unsigned forms need separate tests: 300 for an
                // 8-bit unsigned field fails the first, and -1 fails the second.
                if (v.is_number_unsigned()
                        ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<N>::max())
                        : !std::in_range<N>(v.get<std::int64_t>()))
                    return fault("the whole number " + cutText(v.dump()) + " is out of range");
                f = static_cast<N>(v.is_number_unsigned() ? static_cast<N>(v.get<std::uint64_t>())
                                                          : static_cast<N>(v.get<std::int64_t>()));
                return {};
            }
        }
        double d = v.get<double>();
        // Numbers written with a fraction or exponent arrive here, and so do whole numbers meant
        // for a float or double field. An integer field accepts 5.0 but refuses 5.5.
        if (!codec::fits<N>(d))
            return fault(std::string(std::is_integral_v<N> ? "expected a whole number in range, got "
                                                           : "the number is out of range: ") +
                         cutText(v.dump()));
        f = static_cast<N>(d);
        return {};
    }
    static Outcome<> fromText(N& f, std::string_view t) {
        double d;
        if (!codec::parseNumber(t, d)) return fault("expected a number, got '" + cutText(t) + "'");
        // The text is read as a double first, so "1e2" is a valid 100 for an integer field. The
        // range test must precede the cast, which is undefined for a value the type cannot hold.
        if (!codec::fits<N>(d))
            return fault(std::string(std::is_integral_v<N> ? "expected a whole number in range, got '"
                                                           : "the number is out of range: '") +
                         cutText(t) + "'");
        f = static_cast<N>(d);
        return {};
    }
    static std::string toText(N f) { return codec::numberText(static_cast<double>(f)); }
};

template <>
struct FieldCodec<std::string> {
    static Outcome<> load(std::string& f, const nlohmann::json& v, LoadContext&) {
        if (!v.is_string()) return fault("expected a string, got " + codec::kindOf(v));
        if (auto ok = codec::textLength(v.get_ref<const std::string&>()); !ok) return ok;
        f = v.get<std::string>();
        return {};
    }
    static Outcome<> fromText(std::string& f, std::string_view t) {
        f = std::string(t);
        return {};
    }
    static std::string toText(const std::string& f) { return f; }
};

template <>
struct FieldCodec<Vec3> {
    static Outcome<> load(Vec3& f, const nlohmann::json& v, LoadContext&) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            return fault("expected [x, y] or [x, y, z], got " + codec::kindOf(v));
        for (auto& e : v)
            if (!e.is_number()) return fault("expected numbers in [x, y, z]");
        // The numbers are gathered in r and copied to f only when they have all been read, so a
        // fault leaves the field untouched. With two numbers, z keeps the value r was created
        // with.
        Vec3 r{};
        float* into[3] = {&r.x, &r.y, &r.z};
        for (size_t i = 0; i < v.size(); ++i) {
            auto n = codec::toFloat(v[i]);
            if (!n) return n.fault();
            *into[i] = *n;
        }
        f = r;
        return {};
    }
};

template <>
struct FieldCodec<Vec2> {
    static Outcome<> load(Vec2& f, const nlohmann::json& v, LoadContext&) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return fault("expected [x, y], got " + codec::kindOf(v));
        // Both numbers are converted before f is assigned, so a fault in y does not leave a new x
        // behind.
        auto x = codec::toFloat(v[0]), y = codec::toFloat(v[1]);
        if (!x) return x.fault();
        if (!y) return y.fault();
        f = Vec2{*x, *y};
        return {};
    }
};

// A wired object, by path or name within the scene.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static Outcome<> load(Ref<SceneObject>& f, const nlohmann::json& v, LoadContext& ctx) {
        // A JSON null is a valid way to leave the field unwired. A name that does not resolve is a
        // fault instead, and f keeps its old target.
        if (v.is_null()) {
            f.reset();
            return {};
        }
        if (!v.is_string()) return fault("expected an object name, got " + codec::kindOf(v));
        auto o = ctx.resolve(v.get<std::string>());
        if (!o) return o.fault();
        f.reset(*o);
        return {};
    }
    static SceneObject* objectOf(const Ref<SceneObject>& f) { return f.get(); }
};

// A wired part of an object: the object by name, then its part of type C.
template <class C>
struct FieldCodec<Ref<C>> {
    static Outcome<> load(Ref<C>& f, const nlohmann::json& v, LoadContext& ctx) {
        Ref<SceneObject> o;
        // The object codec does the name lookup, so a part is named just as its object is, and
        // null again means unwired. The result goes into a local reference, which leaves f alone
        // until the part is found.
        if (auto wired = FieldCodec<Ref<SceneObject>>::load(o, v, ctx); !wired) return wired;
        if (!o) {
            f.reset();
            return {};
        }
        C* c = o->get<C>();
        // An object that exists but lacks the part is a fault here, at load time, rather than an
        // empty reference found later during play.
        if (!c) return fault("object '" + o->path() + "' has no " + C::kTypeName);
        f.reset(c);
        return {};
    }
    static SceneObject* objectOf(const Ref<C>& f) { return f.object(); }
};

template <>
struct FieldCodec<std::shared_ptr<const TemplateData>> {
    static Outcome<> load(std::shared_ptr<const TemplateData>& f, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_string()) return fault("expected a template name, got " + codec::kindOf(v));
        // The result goes straight into f, so an unknown name leaves f null as well as giving a
        // fault.
        f = ctx.findTemplate(v.get<std::string>());
        if (!f) return fault("no template named '" + cutText(v.get<std::string>()) + "'");
        return {};
    }
};

// A record: a plain struct with its own describe(ClassInfo<R>&), read from a JSON object.
template <class R>
concept Record = requires(ClassInfo<R>& c) {
    R::describe(c);
}
&&!std::is_base_of_v<Component, R>;

// Components are kept out of this codec by the concept, although they may have a describe function
// of the same shape.
template <Record R>
struct FieldCodec<R> {
    static const ClassInfo<R>& info() {
        // The field table is built on first use and then shared by later loads of the same record
        // type.
        static const ClassInfo<R> table = [] {
            ClassInfo<R> c;
            R::describe(c);
            return c;
        }();
        return table;
    }
    static Outcome<> load(R& f, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_object()) return fault("expected an object, got " + codec::kindOf(v));
        // The loop follows the keys present in the JSON, so fields that are left out keep the
        // values they had. An unknown key is a fault, which catches misspelt names. Fields read
        // before a fault stay changed, so a record whose load failed may be half filled.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldAccess* fa = info().field(it.key());
            if (!fa) return fault("unknown field '" + cutText(it.key()) + "'");
            if (auto read = fa->load(&f, it.value(), ctx); !read) return read.fault(it.key() + ": ");
        }
        return {};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static Outcome<> load(std::vector<E>& f, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_array()) return fault("expected a list, got " + codec::kindOf(v));
        // Clearing before the resize gives default-built elements, so nothing of the old list
        // mixes with fields the new content omits. The old elements are gone even if the load then
        // fails, and pointers into the list do not survive.
        f.clear();
        f.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // The index is handed to the fault, as the key is for a record, to show where in
            // nested content the bad value sits.
            if (auto read = FieldCodec<E>::load(f[i], v[i], ctx); !read)
                return read.fault("[" + std::to_string(i) + "]: ");
        }
        return {};
    }
};

}  // namespace zt
