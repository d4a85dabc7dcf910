#pragma once
// Registration of types with the reflection registry, once per type at start-up:
//
//   RegisterType<Door, Hackable>("Door")
//       .Field("openTime", &Door::openTime)
//       .Op("Open", &Door::Open)
//       .Routine("C_Close", &Door::C_Close);

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldText.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

class Component;
class Asset;

template <class A>
constexpr ValueKind ValueKindOf() {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<D, bool>) {
        return ValueKind::Bool;
    } else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>) {
        return ValueKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ValueKind::Float;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ValueKind::String;
    } else {
        static_assert(
            std::is_pointer_v<D>,
            "operation arguments are bool, int, enum, float, string or an object pointer");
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
    } else if constexpr (std::is_enum_v<D>) {
        return static_cast<D>(v.GetInt());
    } else if constexpr (std::is_same_v<D, float>) {
        return v.GetFloat();
    } else if constexpr (std::is_same_v<D, std::string>) {
        return v.GetString();
    } else {
        using P = std::remove_pointer_t<D>;
        return dynamic_cast<P*>(v.GetObject());
    }
}

// The description of one operation argument of C++ type A.
template <class A>
OpArg OpArgOf() {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    OpArg arg;
    arg.kind = ValueKindOf<A>();
    if constexpr (std::is_enum_v<D>) {
        arg.type = typeid(D);
        arg.isEnum = true;
    } else if constexpr (std::is_pointer_v<D>) {
        arg.type = typeid(std::remove_cv_t<std::remove_pointer_t<D>>);
    }
    return arg;
}

// Calls fn on target with one value per argument (missing values read as empty).
template <class T, class R, class... A, std::size_t... I>
void CallWithValues(R (T::*fn)(A...), T& target, const std::vector<Value>& args,
                    std::index_sequence<I...>) {
    static const Value none;
    (target.*fn)(ArgFromValue<A>(I < args.size() ? args[I] : none)...);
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
        f.type = std::type_index(typeid(F));
        f.ops = &MemberFieldOps<F>::kOps;
        f.SetMember(member);
        info_.AddField(std::move(f));
        return *this;
    }

    // An operation of up to three arguments (bool, int, enum, float, string or object
    // pointer) that level data may call by name. Overloads may share a name; level data
    // picks one by its number and kinds of arguments.
    template <class R, class... A>
    TypeBuilder& Op(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 3, "operations take at most three arguments");
        OpInfo op;
        op.name = std::move(name);
        op.args = {OpArgOf<A>()...};
        if (!op.args.empty()) {
            op.argKind = op.args[0].kind;
            op.argType = op.args[0].type;
        }
        using Member = R (T::*)(A...);
        if constexpr (sizeof...(A) == 0) {
            op.call = {[](const auto& self, Object& target, const Value&) {
                           (static_cast<T&>(target).*self.template GetMember<Member>())();
                       },
                       fn};
        } else if constexpr (sizeof...(A) == 1) {
            op.call = {[](const auto& self, Object& target, const Value& arg) {
                           (static_cast<T&>(target).*
                            self.template GetMember<Member>())(ArgFromValue<A...>(arg));
                       },
                       fn};
        }
        op.callWithArgs = {[](const auto& self, Object& target, const std::vector<Value>& args) {
                               CallWithValues(self.template GetMember<Member>(),
                                              static_cast<T&>(target), args,
                                              std::index_sequence_for<A...>{});
                           },
                           fn};
        info_.AddOp(std::move(op));
        return *this;
    }
    // A frame routine that may be started by name.
    TypeBuilder& Routine(std::string name, nw::Routine (T::*fn)()) {
        using Member = nw::Routine (T::*)();
        OpInfo op;
        op.name = std::move(name);
        op.routine = {[](const auto& self, Object& target) {
                          return (static_cast<T&>(target).*self.template GetMember<Member>())();
                      },
                      fn};
        info_.AddOp(std::move(op));
        return *this;
    }

    TypeInfo& GetInfo() { return info_; }

private:
    // The operations of every member field of type F on T.
    template <class F>
    struct MemberFieldOps {
        using Member = F T::*;
        static F& Of(const FieldInfo& field, void* obj) {
            return static_cast<T*>(obj)->*field.GetMember<Member>();
        }
        static const F& Of(const FieldInfo& field, const void* obj) {
            return static_cast<const T*>(obj)->*field.GetMember<Member>();
        }
        static void* Address(const FieldInfo& field, void* obj) { return &Of(field, obj); }
        static void Read(const FieldInfo& field, void* obj, const DataNode& node,
                         LoadContext& ctx) {
            ReadField(node, Of(field, obj), ctx);
        }
        static void Copy(const FieldInfo& field, void* dst, const void* src,
                         const CloneContext& ctx) {
            CopyField(Of(field, src), Of(field, dst), ctx);
        }
        static std::string DescribeType() { return DescribeFieldType<F>(); }
        static std::string Format(const FieldInfo& field, const void* obj) {
            return FormatFieldValue(Of(field, obj));
        }
        static std::string DescribeDefault(const FieldInfo& field) {
            auto made = std::make_unique<T>();
            return FormatFieldValue(Of(field, static_cast<const void*>(made.get())));
        }
        using DefaultFn = std::string (*)(const FieldInfo&);
        // A default exists only for a type that can be made.
        static constexpr DefaultFn MakeDefaultFn() {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                return &DescribeDefault;
            } else {
                return nullptr;
            }
        }
        static constexpr FieldOps kOps{&Address,      &Read,   &Copy,
                                       &DescribeType, &Format, MakeDefaultFn()};
    };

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
    if constexpr (std::is_base_of_v<Component, T>) info.SetFramePhases(FramePhasesOf<T>());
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
