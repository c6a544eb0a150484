#pragma once
// How each field type is read from content and, for scalars, from scenario text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/load_context.h"
#include "platform/engine/reflect.h"
#include "platform/util/cut.h"

namespace zt {

namespace codec {
std::string numberText(double v);
bool parseNumber(std::string_view text, double& out);
std::string kindOf(const nlohmann::json& v);
// A JSON number into a float, refused (with a message) when it does not fit.
bool toFloat(const nlohmann::json& v, float& out, std::string& err);

// A double into N when it is a value N holds (whole for integers); never a cast out of range.
template <class N>
bool fits(double d) {
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<N>) {
        // The bounds are powers of two, exact in a double: [min, max + 1).
        constexpr double lo = static_cast<double>(std::numeric_limits<N>::min());
        constexpr double hi = 2.0 * static_cast<double>(std::numeric_limits<N>::max() / 2 + 1);
        return d == std::floor(d) && d >= lo && d < hi;
    } else {
        return std::fabs(d) <= static_cast<double>(std::numeric_limits<N>::max());
    }
}
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static bool load(bool& f, const nlohmann::json& v, LoadContext&, std::string& err) {
        if (!v.is_boolean()) return err = "expected true or false, got " + codec::kindOf(v), false;
        f = v.get<bool>();
        return true;
    }
    static bool fromText(bool& f, std::string_view t, std::string& err) {
        if (t == "true" || t == "True") return f = true, true;
        if (t == "false" || t == "False") return f = false, true;
        err = "expected true or false, got '" + std::string(t) + "'";
        return false;
    }
    static std::string toText(bool f) { return f ? "true" : "false"; }
};

template <class N>
requires std::is_arithmetic_v<N>
struct FieldCodec<N> {
    static bool load(N& f, const nlohmann::json& v, LoadContext&, std::string& err) {
        if (!v.is_number()) return err = "expected a number, got " + codec::kindOf(v), false;
        if constexpr (std::is_integral_v<N>) {
            if (v.is_number_integer()) {  // exact, also beyond 2^53
                if (v.is_number_unsigned()
                        ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<N>::max())
                        : !std::in_range<N>(v.get<std::int64_t>()))
                    return err = "the whole number " + cutText(v.dump()) + " is out of range", false;
                f = static_cast<N>(v.is_number_unsigned() ? static_cast<N>(v.get<std::uint64_t>())
                                                          : static_cast<N>(v.get<std::int64_t>()));
                return true;
            }
        }
        double d = v.get<double>();
        if (!codec::fits<N>(d))
            return err = std::string(std::is_integral_v<N> ? "expected a whole number in range, got "
                                                           : "the number is out of range: ") +
                         cutText(v.dump()),
                   false;
        f = static_cast<N>(d);
        return true;
    }
    static bool fromText(N& f, std::string_view t, std::string& err) {
        double d;
        if (!codec::parseNumber(t, d)) return err = "expected a number, got '" + cutText(t) + "'", false;
        if (!codec::fits<N>(d))
            return err = std::string(std::is_integral_v<N> ? "expected a whole number in range, got '"
                                                           : "the number is out of range: '") +
                         cutText(t) + "'",
                   false;
        f = static_cast<N>(d);
        return true;
    }
    static std::string toText(N f) { return codec::numberText(static_cast<double>(f)); }
};

template <>
struct FieldCodec<std::string> {
    static bool load(std::string& f, const nlohmann::json& v, LoadContext&, std::string& err) {
        if (!v.is_string()) return err = "expected a string, got " + codec::kindOf(v), false;
        f = v.get<std::string>();
        return true;
    }
    static bool fromText(std::string& f, std::string_view t, std::string&) {
        f = std::string(t);
        return true;
    }
    static std::string toText(const std::string& f) { return f; }
};

template <>
struct FieldCodec<Vec3> {
    static bool load(Vec3& f, const nlohmann::json& v, LoadContext&, std::string& err) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            return err = "expected [x, y] or [x, y, z], got " + codec::kindOf(v), false;
        for (auto& e : v)
            if (!e.is_number()) return err = "expected numbers in [x, y, z]", false;
        Vec3 r{};
        if (!codec::toFloat(v[0], r.x, err) || !codec::toFloat(v[1], r.y, err) ||
            (v.size() == 3 && !codec::toFloat(v[2], r.z, err)))
            return false;
        f = r;
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool load(Vec2& f, const nlohmann::json& v, LoadContext&, std::string& err) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return err = "expected [x, y], got " + codec::kindOf(v), false;
        Vec2 r{};
        if (!codec::toFloat(v[0], r.x, err) || !codec::toFloat(v[1], r.y, err)) return false;
        f = r;
        return true;
    }
};

// A wired object, by path or name within the scene.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static bool load(Ref<SceneObject>& f, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
        if (v.is_null()) return f.reset(), true;
        if (!v.is_string()) return err = "expected an object name, got " + codec::kindOf(v), false;
        SceneObject* o = ctx.resolve(v.get<std::string>(), err);
        if (!o) return false;
        f.reset(o);
        return true;
    }
    static SceneObject* objectOf(const Ref<SceneObject>& f) { return f.get(); }
};

// A wired part of an object: the object by name, then its part of type C.
template <class C>
struct FieldCodec<Ref<C>> {
    static bool load(Ref<C>& f, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
        Ref<SceneObject> o;
        if (!FieldCodec<Ref<SceneObject>>::load(o, v, ctx, err)) return false;
        if (!o) return f.reset(), true;
        C* c = o->get<C>();
        if (!c) return err = "object '" + o->path() + "' has no " + C::kTypeName, false;
        f.reset(c);
        return true;
    }
    static SceneObject* objectOf(const Ref<C>& f) { return f.object(); }
};

template <>
struct FieldCodec<std::shared_ptr<const TemplateData>> {
    static bool load(std::shared_ptr<const TemplateData>& f, const nlohmann::json& v, LoadContext& ctx,
                     std::string& err) {
        if (!v.is_string()) return err = "expected a template name, got " + codec::kindOf(v), false;
        f = ctx.findTemplate(v.get<std::string>());
        if (!f) return err = "no template named '" + cutText(v.get<std::string>()) + "'", false;
        return true;
    }
};

// A record: a plain struct with its own describe(ClassInfo<R>&), read from a JSON object.
template <class R>
concept Record = requires(ClassInfo<R>& c) {
    R::describe(c);
}
&&!std::is_base_of_v<Component, R>;

template <Record R>
struct FieldCodec<R> {
    static const ClassInfo<R>& info() {
        static const ClassInfo<R> table = [] {
            ClassInfo<R> c;
            R::describe(c);
            return c;
        }();
        return table;
    }
    static bool load(R& f, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
        if (!v.is_object()) return err = "expected an object, got " + codec::kindOf(v), false;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldAccess* fa = info().field(it.key());
            if (!fa) return err = "unknown field '" + cutText(it.key()) + "'", false;
            if (!fa->load(&f, it.value(), ctx, err)) return err = it.key() + ": " + err, false;
        }
        return true;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool load(std::vector<E>& f, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
        if (!v.is_array()) return err = "expected a list, got " + codec::kindOf(v), false;
        f.clear();
        f.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!FieldCodec<E>::load(f[i], v[i], ctx, err)) return err = "[" + std::to_string(i) + "]: " + err, false;
        }
        return true;
    }
};

}  // namespace zt
