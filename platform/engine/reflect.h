#pragma once
// Per-class tables of the fields content may wire and the operations controls, flowchart
// steps, animation events and delayed calls may call by name.
//
//   static void describe(ClassInfo<Title>& c) {
//       c.field("startButton", &Title::startButton);
//       c.op("StageReset", &Title::StageReset);
//   }
//
// Each class declares its table once; the content loader and the content check read it, so a
// misspelt name in a scene fails when the scene loads instead of at play time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/outcome.h"
#include "platform/engine/scene_object.h"

namespace zt {

class LoadContext;

enum class ArgKind { None, String, Int, Float, Bool, Object };
// What a string argument names, so the content check can prove it exists.
enum class ArgMeaning { Plain, Sound, Scene, Block };

struct OpArg {
    ArgKind kind = ArgKind::None;
    std::string text;
    double number = 0;
    SceneObject* object = nullptr;
};

// Reads and writes one field of one class, from content (JSON) or from a scenario (text).
class FieldAccess {
public:
    explicit FieldAccess(std::string n) : name(std::move(n)) {}
    virtual ~FieldAccess() = default;
    virtual Outcome<> load(void* self, const nlohmann::json& value, LoadContext& ctx) const = 0;
    // Scalars only (bool, number, string); a fault otherwise.
    virtual Outcome<> setText(void* self, std::string_view text) const = 0;
    virtual bool getText(const void* self, std::string& out) const = 0;
    // The object a reference field points at, if it is one.
    virtual SceneObject* objectOf(const void* self) const = 0;
    const std::string name;
};

struct OpInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    ArgMeaning meaning = ArgMeaning::Plain;
    std::function<void(void*, const OpArg&)> invoke;
    OpInfo& sound() {
        meaning = ArgMeaning::Sound;
        return *this;
    }
    OpInfo& scene() {
        meaning = ArgMeaning::Scene;
        return *this;
    }
    OpInfo& block() {
        meaning = ArgMeaning::Block;
        return *this;
    }
};

class ClassInfoBase {
public:
    ClassInfoBase() = default;
    ClassInfoBase(ClassInfoBase&&) = default;
    virtual ~ClassInfoBase() = default;
    std::string name;
    bool builtIn = false;  // an engine part (text, button ...), not a game behaviour
    std::vector<std::unique_ptr<FieldAccess>> fields;
    std::vector<OpInfo> ops;
    std::vector<std::string> blocks;  // flowchart blocks the class starts by name
    // String fields that hold a block name, each with the field wiring the flowchart it runs on
    // (empty: the scene's flowchart), so the content check can prove the block exists.
    struct BlockField {
        std::string field, flowchart;
    };
    std::vector<BlockField> blockFields;
    std::unique_ptr<Component> (*create)() = nullptr;
    bool (*isInstance)(const Component*) = nullptr;
    void* (*self)(Component*) = nullptr;

private:
    friend class ClassRegistry;
    // Fills the tables above; the registry runs it when the class is first looked up.
    void (*describe_)(ClassInfoBase&) = nullptr;

public:
    const FieldAccess* field(std::string_view n) const {
        for (auto& f : fields)
            if (f->name == n) return f.get();
        return nullptr;
    }
    const OpInfo* op(std::string_view n) const {
        for (auto& o : ops)
            if (o.name == n) return &o;
        return nullptr;
    }
};

template <class T>
struct FieldCodec;  // specialised per field type in field_codecs.h

template <class T>
class ClassInfo : public ClassInfoBase {
public:
    using ClassInfoBase::field;
    using ClassInfoBase::op;
    template <class M, class C>
    ClassInfo& field(const char* n, M C::*member);

    template <class C>
    OpInfo& op(const char* n, void (C::*fn)()) {
        return addOp(n, ArgKind::None, [fn](void* s, const OpArg&) { (static_cast<T*>(s)->*fn)(); });
    }
    template <class C>
    OpInfo& op(const char* n, void (C::*fn)(std::string)) {
        return addOp(n, ArgKind::String, [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(a.text); });
    }
    template <class C>
    OpInfo& op(const char* n, void (C::*fn)(const std::string&)) {
        return addOp(n, ArgKind::String, [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(a.text); });
    }
    template <class C>
    OpInfo& op(const char* n, void (C::*fn)(int)) {
        return addOp(n, ArgKind::Int,
                     [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(static_cast<int>(a.number)); });
    }
    template <class C>
    OpInfo& op(const char* n, void (C::*fn)(float)) {
        return addOp(n, ArgKind::Float,
                     [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(static_cast<float>(a.number)); });
    }
    template <class C>
    OpInfo& op(const char* n, void (C::*fn)(bool)) {
        return addOp(n, ArgKind::Bool, [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(a.number != 0); });
    }
    template <class C>
    OpInfo& op(const char* n, void (C::*fn)(SceneObject*)) {
        return addOp(n, ArgKind::Object, [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(a.object); });
    }
    ClassInfo& usesBlock(std::string b) {
        blocks.push_back(std::move(b));
        return *this;
    }
    // Marks the string field `n` as a block name, run on the flowchart wired in `flowchartField`.
    ClassInfo& namesBlock(const char* n, const char* flowchartField = "") {
        blockFields.push_back({n, flowchartField});
        return *this;
    }

private:
    OpInfo& addOp(const char* n, ArgKind k, std::function<void(void*, const OpArg&)> f) {
        ops.push_back(OpInfo{n, k, ArgMeaning::Plain, std::move(f)});
        return ops.back();
    }
};

template <class T, class M>
class MemberField final : public FieldAccess {
public:
    MemberField(std::string n, M T::*m) : FieldAccess(std::move(n)), m_(m) {}
    Outcome<> load(void* self, const nlohmann::json& v, LoadContext& ctx) const override {
        return FieldCodec<M>::load(static_cast<T*>(self)->*m_, v, ctx);
    }
    Outcome<> setText(void* self, std::string_view text) const override {
        if constexpr (requires(M & x) { FieldCodec<M>::fromText(x, text); })
            return FieldCodec<M>::fromText(static_cast<T*>(self)->*m_, text);
        return fault("field '" + name + "' is not a bool, number or string");
    }
    bool getText(const void* self, std::string& out) const override {
        if constexpr (requires(const M& x) { FieldCodec<M>::toText(x); }) {
            out = FieldCodec<M>::toText(static_cast<const T*>(self)->*m_);
            return true;
        }
        return false;
    }
    SceneObject* objectOf(const void* self) const override {
        if constexpr (requires(const M& x) { FieldCodec<M>::objectOf(x); })
            return FieldCodec<M>::objectOf(static_cast<const T*>(self)->*m_);
        return nullptr;
    }

private:
    M T::*m_;
};

template <class T>
template <class M, class C>
ClassInfo<T>& ClassInfo<T>::field(const char* n, M C::*member) {
    M T::*m = member;  // a base-class field of a family member
    fields.push_back(std::make_unique<MemberField<T, M>>(n, m));
    return *this;
}

// Every class the content may name, by name and by concrete type. A class's table is filled when
// it is first looked up: a start that builds one scene describes only the classes that scene uses
// (in the browser each describing runs code compiled on its first call).
class ClassRegistry {
public:
    // Registers class D under `name`; its table is described by B::describe (D or a family base).
    template <class D, class B = D>
    void add(std::string name, bool builtIn = false) {
        auto info = std::make_unique<ClassInfo<B>>();
        info->name = name;
        info->builtIn = builtIn;
        info->create = []() -> std::unique_ptr<Component> { return std::make_unique<D>(); };
        info->isInstance = [](const Component* c) { return dynamic_cast<const D*>(c) != nullptr; };
        info->self = [](Component* c) -> void* { return static_cast<B*>(static_cast<D*>(c)); };
        info->describe_ = [](ClassInfoBase& i) { B::describe(static_cast<ClassInfo<B>&>(i)); };
        auto* raw = info.get();
        byType_[std::type_index(typeid(D))] = raw;
        byName_[name] = raw;
        order_.push_back(std::move(info));
    }
    const ClassInfoBase* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : described(*it->second);
    }
    const ClassInfoBase* of(const Component& c) const {
        auto it = byType_.find(std::type_index(typeid(c)));
        return it == byType_.end() ? nullptr : described(*it->second);
    }
    const std::vector<std::unique_ptr<ClassInfoBase>>& all() const {
        for (auto& info : order_) described(*info);
        return order_;
    }

    // A check of a data document for the content check: `doc` is null when the scene list names
    // no such document; `dir` is the content folder (empty for content held in memory), for
    // the files a document names; each fault is one message naming the file, object and field.
    using DataCheck = std::function<void(const nlohmann::json* doc, const std::string& file, const std::string& dir,
                                         std::vector<std::string>& problems)>;
    struct DataCheckEntry {
        std::string document;
        DataCheck check;
    };
    void addDataCheck(std::string document, DataCheck check) {
        dataChecks_.push_back({std::move(document), std::move(check)});
    }
    const std::vector<DataCheckEntry>& dataChecks() const { return dataChecks_; }

    // A code the game reads from the camera, for the tools that print or offer them (the QR
    // sheet, the desk): its payload, its use ("station", "mission", "step", "recovery"), the
    // station, mission or step number it belongs to, and the setting it reads, if any.
    struct ScanCode {
        std::string payload;
        std::string use;
        int number = 0;
        std::string setting;
    };
    void addScanCode(ScanCode code) { scanCodes_.push_back(std::move(code)); }
    const std::vector<ScanCode>& scanCodes() const { return scanCodes_; }

    // A deployment setting the game reads: an address every deployment must set (the
    // deployment check of the site build reads this list), with what it is for.
    struct DeploySetting {
        std::string key;
        std::string what;
    };
    void addDeploySetting(DeploySetting s) { deploySettings_.push_back(std::move(s)); }
    const std::vector<DeploySetting>& deploySettings() const { return deploySettings_; }

    // A key of the text tables that code asks for (`Engine::text`), so that the content check
    // knows it is used and that every table has it.
    void usesText(std::string key) { textKeys_.push_back(std::move(key)); }
    const std::vector<std::string>& textKeys() const { return textKeys_; }

private:
    std::vector<std::string> textKeys_;
    std::vector<DeploySetting> deploySettings_;
    std::vector<ScanCode> scanCodes_;
    std::vector<DataCheckEntry> dataChecks_;
    static const ClassInfoBase* described(ClassInfoBase& info) {
        if (auto describe = std::exchange(info.describe_, nullptr)) describe(info);
        return &info;
    }

    std::vector<std::unique_ptr<ClassInfoBase>> order_;
    std::unordered_map<std::string, ClassInfoBase*> byName_;
    std::unordered_map<std::type_index, ClassInfoBase*> byType_;
};

}  // namespace zt
