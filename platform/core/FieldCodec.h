#pragma once
// Reading fields from level data and copying them between clones, for every field type
// that components, assets and records may hold: bool, int, uint32 (layer masks), float,
// string, vectors, rotations (Euler degrees), colours, registered enums, handles to
// entities, components and assets, lists, shared records and events.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/DataNode.h"
#include "platform/core/GameEvent.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

class Entity;
class Component;
class Asset;

void ReadValue(const DataNode& node, bool& out, LoadContext& ctx);
void ReadValue(const DataNode& node, int& out, LoadContext& ctx);
void ReadValue(const DataNode& node, std::uint32_t& out, LoadContext& ctx);
void ReadValue(const DataNode& node, float& out, LoadContext& ctx);
void ReadValue(const DataNode& node, double& out, LoadContext& ctx);
void ReadValue(const DataNode& node, std::string& out, LoadContext& ctx);
void ReadValue(const DataNode& node, Vector2& out, LoadContext& ctx);
void ReadValue(const DataNode& node, Vector3& out, LoadContext& ctx);
void ReadValue(const DataNode& node, Vector4& out, LoadContext& ctx);
void ReadValue(const DataNode& node, Quaternion& out, LoadContext& ctx);
void ReadValue(const DataNode& node, Color& out, LoadContext& ctx);
// Enumerations: a registered name or an integer.
void ReadEnum(const DataNode& node, int& out, std::type_index type, LoadContext& ctx);
// Records: an object whose members are the record's registered fields.
void ReadRecord(const DataNode& node, void* record, std::type_index type, LoadContext& ctx);
// Handles: {"ref": "path", "component": "Type"} for entities and components (resolved
// after every field is set), {"asset": "path"} for assets; null for none. field is where
// assign writes.
enum class RefTarget { Entity, Component, Asset };
void ReadReference(const DataNode& node, RefTarget target, std::type_index type, const void* field,
                   std::function<void(Object*)> assign, LoadContext& ctx);
// Events: a list of persistent calls {"target", "component", "call", "arg"}.
void ReadEvent(const DataNode& node, GameEventBase& event, ValueKind argKind,
               std::type_index argType, LoadContext& ctx);
// Copies the persistent calls of src into dst with their targets remapped.
void CopyEvent(const GameEventBase& src, GameEventBase& dst, const CloneContext& ctx);
// Copies every registered field of a record.
void CopyRecord(void* dst, const void* src, std::type_index type, const CloneContext& ctx);
// Slot of the copy of the object held by slot (the object itself when outside the clone).
SlotPtr RemapSlot(const SlotPtr& slot, const CloneContext& ctx);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<GameEventT<A...>> : std::true_type {};

// Kind of value an event passes to persistent calls: its first argument's.
template <class... A>
struct EventArg {
    static constexpr ValueKind kind = ValueKind::None;
    static std::type_index Type() { return typeid(void); }
};
template <class F, class... R>
struct EventArg<F, R...> {
    static constexpr ValueKind kind = std::is_same_v<F, bool>          ? ValueKind::Bool
                                      : std::is_same_v<F, int>         ? ValueKind::Int
                                      : std::is_same_v<F, float>       ? ValueKind::Float
                                      : std::is_same_v<F, std::string> ? ValueKind::String
                                      : std::is_pointer_v<F>           ? ValueKind::Object
                                                                       : ValueKind::None;
    static std::type_index Type() {
        if constexpr (std::is_pointer_v<F>) {
            return typeid(std::remove_cv_t<std::remove_pointer_t<F>>);
        } else {
            return typeid(void);
        }
    }
};
template <class... A>
void ReadEventOf(const DataNode& node, GameEventT<A...>& event, LoadContext& ctx) {
    ReadEvent(node, event, EventArg<A...>::kind, EventArg<A...>::Type(), ctx);
}

template <class T>
constexpr RefTarget RefTargetOf() {
    if constexpr (std::is_same_v<T, Entity>) {
        return RefTarget::Entity;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return RefTarget::Asset;
    } else {
        return RefTarget::Component;
    }
}

template <class T>
void ReadField(const DataNode& node, T& out, LoadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
        int v = static_cast<int>(out);
        ReadEnum(node, v, typeid(T), ctx);
        out = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cv_t<std::remove_reference_t<decltype(*out.Get())>>;
        ctx.ForgetReferencesInto(&out);
        ReadReference(
            node, RefTargetOf<Target>(), typeid(Target), &out,
            [&out](Object* o) { out = Ref<Target>(dynamic_cast<Target*>(o)); }, ctx);
    } else if constexpr (IsVector<T>::value) {
        if (!node.IsArray()) {
            ctx.Error(std::string("expected a list, got ") + node.Describe());
            return;
        }
        ctx.ForgetReferencesInto(&out);
        out.clear();
        out.resize(node.GetSize());
        LoadOwner owner(ctx, &out);
        for (std::size_t i = 0; i < node.GetSize(); ++i) {
            LoadPlace place(ctx, "[", std::to_string(i), "]");
            ReadField(node.At(i), out[i], ctx);
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using Elem = typename T::element_type;
        if (node.IsNull()) {
            ctx.ForgetReferencesInto(&out);
            out.reset();
            return;
        }
        if (!out) out = std::make_shared<Elem>();
        LoadOwner owner(ctx, &out);
        ReadField(node, *out, ctx);
    } else if constexpr (IsEvent<T>::value) {
        ReadEventOf(node, out, ctx);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                         std::is_same_v<T, std::uint32_t> || std::is_same_v<T, float> ||
                         std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                         std::is_same_v<T, Color>) {
        ReadValue(node, out, ctx);
    } else {
        ReadRecord(node, &out, typeid(T), ctx);
    }
}

template <class T>
void CopyField(const T& src, T& dst, const CloneContext& ctx) {
    if constexpr (IsRef<T>::value) {
        dst = T::FromSlot(RemapSlot(src.GetSlot(), ctx));
    } else if constexpr (IsVector<T>::value) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) CopyField(src[i], dst[i], ctx);
    } else if constexpr (IsSharedPtr<T>::value) {
        // Shared records stay shared between original and clone, as they are in data.
        dst = src;
    } else if constexpr (IsEvent<T>::value) {
        CopyEvent(src, dst, ctx);
    } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                         !std::is_same_v<T, Vector2> && !std::is_same_v<T, Vector3> &&
                         !std::is_same_v<T, Vector4> && !std::is_same_v<T, Quaternion> &&
                         !std::is_same_v<T, Color>) {
        if constexpr (std::is_copy_assignable_v<T>) dst = src;
        CopyRecord(&dst, &src, typeid(T), ctx);
    } else {
        dst = src;
    }
}

}  // namespace nw
