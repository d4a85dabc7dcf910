#pragma once
// The reflection registry: for every component, asset and serialisable record its name,
// base, factory, fields and the operations that level data may call by name. The level
// loader, persistent event calls, delayed calls by name and cloning all use it.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/FramePhases.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace nw {

class CloneContext;
class DataNode;
class LoadContext;

struct FieldInfo;

// What a registered field can do. Each is one static table shared by every field of the same
// C++ type on the same registering type (the member pointer is kept in the FieldInfo), so a
// field costs no allocation and no function object. obj, dst and src point at the
// registering type. Entries a field lacks are null.
struct FieldOps {
    // Address of the field inside obj; null for fields that read themselves.
    void* (*address)(const FieldInfo& field, void* obj) = nullptr;
    // Reads the field of obj from node.
    void (*read)(const FieldInfo& field, void* obj, const DataNode& node,
                 LoadContext& ctx) = nullptr;
    // Copies the field from src to dst, remapping handles.
    void (*copy)(const FieldInfo& field, void* dst, const void* src,
                 const CloneContext& ctx) = nullptr;
    // The field's type as level data writes it ("float", "list of Waypoint").
    std::string (*describeType)() = nullptr;
    // The field of obj as level data would write it.
    std::string (*format)(const FieldInfo& field, const void* obj) = nullptr;
    // The field's value in a newly made object of the registering type; null when the type
    // cannot be made (abstract).
    std::string (*describeDefault)(const FieldInfo& field) = nullptr;
};

struct FieldInfo {
    std::string name;
    // The C++ type of the field (void for fields that read themselves).
    std::type_index type = std::type_index(typeid(void));
    // The field's operations (a static table; never null for a registered field).
    const FieldOps* ops = nullptr;
    // The registering type's pointer to the member, for ops; see SetMember.
    alignas(std::uintptr_t) unsigned char member[sizeof(std::uintptr_t)] = {};

    // Keeps a pointer to a data member (of one size on every target this builds for).
    template <class M>
    void SetMember(M pointer) {
        static_assert(sizeof(M) == sizeof(member) && std::is_trivially_copyable_v<M>);
        std::memcpy(member, &pointer, sizeof(M));
    }
    template <class M>
    M GetMember() const {
        M pointer;
        std::memcpy(&pointer, member, sizeof(M));
        return pointer;
    }

    // Address of the field inside obj; nullptr for fields that read themselves.
    void* GetAddress(void* obj) const { return ops->address ? ops->address(*this, obj) : nullptr; }
    bool HasAddress() const { return ops->address != nullptr; }
    // Reads the field of obj from node.
    void Read(void* obj, const DataNode& node, LoadContext& ctx) const {
        ops->read(*this, obj, node, ctx);
    }
    // Copies the field from src to dst, remapping handles.
    void Copy(void* dst, const void* src, const CloneContext& ctx) const {
        ops->copy(*this, dst, src, ctx);
    }
    // The field's type as level data writes it; empty when unknown (fields that read
    // themselves).
    std::string DescribeType() const { return ops->describeType ? ops->describeType() : ""; }
    // True when the field can be written out (Format and, for a type that can be made,
    // DescribeDefault).
    bool CanFormat() const { return ops->format != nullptr; }
    // The field of obj as level data would write it (CanFormat only).
    std::string Format(const void* obj) const { return ops->format(*this, obj); }
    // True when DescribeDefault gives the field's value in a newly made object.
    bool HasDefault() const { return ops->describeDefault != nullptr; }
    std::string DescribeDefault() const { return ops->describeDefault(*this); }
};

// One argument of an operation called by name.
struct OpArg {
    ValueKind kind = ValueKind::None;
    // Object arguments: the C++ type the argument must be (an entity, component or asset).
    // Enumeration arguments (kind Int): the enumeration, whose names level data may use.
    std::type_index type = std::type_index(typeid(void));
    bool isEnum = false;
};

// One way of calling a registered operation: a function shared by every operation of the
// same signature on the same type, and the type's member function it calls, kept here (as
// FieldInfo keeps its member). Empty when the operation cannot be called this way.
template <class Signature>
class OpCall;
template <class R, class... A>
class OpCall<R(A...)> {
public:
    using Thunk = R (*)(const OpCall& self, A... args);

    OpCall() = default;
    template <class M>
    OpCall(Thunk thunk, M member) : thunk_(thunk) {
        static_assert(sizeof(M) <= sizeof(member_) && std::is_trivially_copyable_v<M>);
        std::memcpy(member_, &member, sizeof(M));
    }
    explicit operator bool() const { return thunk_ != nullptr; }
    R operator()(A... args) const { return thunk_(*this, std::forward<A>(args)...); }
    // The member function given at construction, as its own type M.
    template <class M>
    M GetMember() const {
        M member;
        std::memcpy(&member, member_, sizeof(M));
        return member;
    }

private:
    Thunk thunk_ = nullptr;
    // A pointer to a member function is two words.
    alignas(std::uintptr_t) unsigned char member_[2 * sizeof(std::uintptr_t)] = {};
};

struct OpInfo {
    std::string name;
    // The first argument (None for an operation without arguments).
    ValueKind argKind = ValueKind::None;
    // For object arguments: the C++ type the argument must be (an entity or a component).
    std::type_index argType = std::type_index(typeid(void));
    // Every argument, in order (empty for none).
    std::vector<OpArg> args;
    // Calls an operation of no or one argument (arg is ignored without one).
    OpCall<void(Object& target, const Value& arg)> call;
    // Calls an operation of any number of arguments; args holds one value per argument.
    OpCall<void(Object& target, const std::vector<Value>& args)> callWithArgs;
    // Set for operations that are frame routines (no argument).
    OpCall<Routine(Object& target)> routine;

    // Number of arguments.
    std::size_t GetArity() const { return args.size(); }
};

// A field found by name on a live object: where it is and what C++ type it has.
struct FieldRef {
    void* address = nullptr;
    std::type_index type = std::type_index(typeid(void));
    const FieldInfo* info = nullptr;
    // True when a field was found and its address is known.
    explicit operator bool() const { return address != nullptr; }
};

class TypeInfo {
public:
    enum class Kind { Object, Component, Asset, Record };

    TypeInfo(std::string name, Kind kind, const TypeInfo* base)
        : name_(std::move(name)), kind_(kind), base_(base) {}

    const std::string& GetName() const { return name_; }
    Kind GetKind() const { return kind_; }
    const TypeInfo* GetBase() const { return base_; }
    bool IsComponent() const { return kind_ == Kind::Component; }
    bool IsAsset() const { return kind_ == Kind::Asset; }
    // True when this is other or derives from it.
    bool IsA(const TypeInfo& other) const;
    // Field by name, searching the bases too.
    const FieldInfo* FindField(std::string_view name) const;
    // The first operation of that name (this type's before its bases').
    const OpInfo* FindOp(std::string_view name) const;
    // Every operation of that name (overloads), this type's before its bases'.
    std::vector<const OpInfo*> FindOps(std::string_view name) const;
    // Fields of the bases first, then this type's, in registration order.
    std::vector<const FieldInfo*> GetAllFields() const;
    const std::vector<FieldInfo>& GetOwnFields() const { return fields_; }
    // The field called name of obj (which points at this type), searching the bases too;
    // empty when there is none or it has no known address.
    FieldRef GetFieldRef(void* obj, std::string_view name) const;
    // The same for an object whose own registered type is this one or derives from it.
    FieldRef GetFieldRef(Object& obj, std::string_view name) const;
    // Operations registered on this type itself, in registration order.
    const std::vector<OpInfo>& GetOwnOps() const { return ops_; }

    // New object of this type (objects, components and assets); nullptr when abstract.
    std::unique_ptr<Object> Create() const;
    bool CanCreate() const { return static_cast<bool>(factory_); }
    // Components: the FramePhase bits of the per-frame call-backs the type declares.
    std::uint8_t GetFramePhases() const { return framePhases_; }
    void SetFramePhases(std::uint8_t phases) { framePhases_ = phases; }
    // Pointer to the part of obj that has this type (obj must be one).
    void* FromObject(Object* obj) const { return fromObject_(obj); }
    const void* FromObject(const Object* obj) const {
        return fromObject_(const_cast<Object*>(obj));
    }
    // Reads every member of node into a record or object of this type, reporting unknown
    // keys; obj points at this type.
    void ReadFields(void* obj, const DataNode& node, LoadContext& ctx,
                    const std::vector<std::string>& skipKeys = {}) const;
    // Copies every registered field (bases included) from src to dst.
    void CopyFields(void* dst, const void* src, const CloneContext& ctx) const;

    // Used by TypeBuilder.
    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    void AddOp(OpInfo op) { ops_.push_back(std::move(op)); }
    void SetFactory(std::unique_ptr<Object> (*f)()) { factory_ = f; }
    void SetFromObject(void* (*f)(Object*)) { fromObject_ = f; }
    // For base-type fields: converts a pointer to this type into one to the base part.
    void* (*toBase)(void*) = nullptr;

private:
    std::string name_;
    Kind kind_;
    const TypeInfo* base_;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
    std::unique_ptr<Object> (*factory_)() = nullptr;
    void* (*fromObject_)(Object*) = nullptr;
    std::uint8_t framePhases_ = kAllFramePhases;
};

// Names and values of a registered enumeration.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    // Value of a name, or false.
    bool Parse(const std::string& text, int& out) const;
};

// The field called name of obj as an F, looked up through obj's registered type at run
// time; nullptr when obj has no such field or it is not an F. Valid while obj lives.
template <class F>
F* GetFieldAs(Object& obj, std::string_view name) {
    const TypeInfo* type = obj.GetTypeInfo();
    if (!type) return nullptr;
    const FieldRef ref = type->GetFieldRef(obj, name);
    if (!ref || ref.type != std::type_index(typeid(F))) return nullptr;
    return static_cast<F*>(ref.address);
}

class TypeRegistry {
public:
    // The one registry of the process; types are registered once at start.
    static TypeRegistry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const EnumInfo* FindEnum(std::type_index type) const;
    // Every registered type, ordered by name.
    std::vector<const TypeInfo*> GetAllTypes() const;
    // Every registered enumeration, ordered by name.
    std::vector<const EnumInfo*> GetAllEnums() const;

    TypeInfo& Add(std::string name, std::type_index type, TypeInfo::Kind kind,
                  const TypeInfo* base);
    void AddEnum(std::type_index type, EnumInfo info);
    // True when a type of this C++ type is registered (registration runs once).
    bool Has(std::type_index type) const { return byType_.count(type) != 0; }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, EnumInfo> enums_;
};

}  // namespace nw
