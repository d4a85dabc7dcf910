#pragma once
// Registration of types with the reflection registry, once per type at start-up:
//
//   RegisterType<Door, Hackable>("Door")
//       .Field("openTime", &Door::openTime)
//       .Op("Open", &Door::Open)
//       .Routine("C_Close", &Door::C_Close);

#include <string>
#include <type_traits>

#include "platform/core/FieldCodec.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

class Component;
class Asset;

template <class A>
constexpr ValueKind ValueKindOf() {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<D, bool>) {
        return ValueKind::Bool;
    } else if constexpr (std::is_same_v<D, int>) {
        return ValueKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ValueKind::Float;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ValueKind::String;
    } else {
        static_assert(std::is_pointer_v<D>,
                      "operation arguments are bool, int, float, string or an object pointer");
        return ValueKind::Object;
    }
}

template <class A>
std::remove_cv_t<std::remove_reference_t<A>> ArgFromValue(const Value& v) {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<D, bool>) {
        return v.GetBool();
    } else if constexpr (std::is_same_v<D, int>) {
        return v.GetInt();
    } else if constexpr (std::is_same_v<D, float>) {
        return v.GetFloat();
    } else if constexpr (std::is_same_v<D, std::string>) {
        return v.GetString();
    } else {
        using P = std::remove_pointer_t<D>;
        return dynamic_cast<P*>(v.GetObject());
    }
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field read from level data and copied by clones. member may be declared in a base.
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* obj, const DataNode& node, LoadContext& ctx) {
            ReadField(node, static_cast<T*>(obj)->*member, ctx);
        };
        f.copy = [member](void* dst, const void* src, const CloneContext& ctx) {
            CopyField(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
        };
        info_.AddField(std::move(f));
        return *this;
    }

    // An operation without argument that level data may call by name.
    template <class R>
    TypeBuilder& Op(std::string name, R (T::*fn)()) {
        OpInfo op;
        op.name = std::move(name);
        op.call = [fn](Object& target, const Value&) { (static_cast<T&>(target).*fn)(); };
        info_.AddOp(std::move(op));
        return *this;
    }
    // An operation with one argument (bool, int, float, string or object pointer).
    template <class R, class A>
    TypeBuilder& Op(std::string name, R (T::*fn)(A)) {
        OpInfo op;
        op.name = std::move(name);
        op.argKind = ValueKindOf<A>();
        if constexpr (std::is_pointer_v<std::remove_reference_t<A>>) {
            op.argType =
                typeid(std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<A>>>);
        }
        op.call = [fn](Object& target, const Value& arg) {
            (static_cast<T&>(target).*fn)(ArgFromValue<A>(arg));
        };
        info_.AddOp(std::move(op));
        return *this;
    }
    // A frame routine that may be started by name.
    TypeBuilder& Routine(std::string name, nw::Routine (T::*fn)()) {
        OpInfo op;
        op.name = std::move(name);
        op.routine = [fn](Object& target) { return (static_cast<T&>(target).*fn)(); };
        info_.AddOp(std::move(op));
        return *this;
    }

    TypeInfo& GetInfo() { return info_; }

private:
    TypeInfo& info_;
};

// Registers T under name with Base (a registered type, or void for none) and returns the
// builder for its fields and operations. Registering a type twice returns the first.
template <class T, class Base = void>
TypeBuilder<T> RegisterType(std::string name) {
    TypeRegistry& reg = TypeRegistry::Get();
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        base = reg.Find<Base>();
    }
    TypeInfo::Kind kind = TypeInfo::Kind::Record;
    if constexpr (std::is_base_of_v<Component, T>) {
        kind = TypeInfo::Kind::Component;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        kind = TypeInfo::Kind::Asset;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        kind = TypeInfo::Kind::Object;
    }
    TypeInfo& info = reg.Add(std::move(name), typeid(T), kind, base);
    if constexpr (std::is_base_of_v<Object, T>) {
        info.SetFromObject([](Object* o) -> void* { return static_cast<T*>(o); });
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.SetFactory([]() -> std::unique_ptr<Object> { return std::make_unique<T>(); });
        }
    }
    if constexpr (!std::is_void_v<Base>) {
        info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    return TypeBuilder<T>(info);
}

// Registers an enumeration's names for level data.
template <class E>
void RegisterEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    TypeRegistry::Get().AddEnum(typeid(E), EnumInfo{std::move(name), std::move(values)});
}

}  // namespace nw
