#pragma once
// Plain-text descriptions of reflected fields, for the type catalogue that
// `nightwire --describe-types` prints: the name of a field's type as level data writes it,
// and a field's value written as level data would write it.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/FieldCodec.h"

namespace nw {

// Registered name of a record, component, asset or enumeration type, else "?".
std::string GetRegisteredTypeName(std::type_index type);

std::string FormatFieldText(bool value);
std::string FormatFieldText(int value);
// Layer masks: the list of layers set, e.g. "[8, 9]".
std::string FormatFieldText(std::uint32_t value);
std::string FormatFieldText(float value);
std::string FormatFieldText(double value);
std::string FormatFieldText(const std::string& value);
std::string FormatFieldText(const Vector2& value);
std::string FormatFieldText(const Vector3& value);
std::string FormatFieldText(const Vector4& value);
// Rotations: Euler degrees.
std::string FormatFieldText(const Quaternion& value);
// Colours: "#rrggbbaa".
std::string FormatFieldText(const Color& value);
// Enumerations: the registered name of value, or the number.
std::string FormatEnumText(int value, std::type_index type);
// Records: "{Field: value, ...}" over the registered fields of record (of type).
std::string FormatRecordText(const void* record, std::type_index type);

// "event", or "event(int)" and so on for an event whose listeners may take its argument.
template <class... A>
std::string DescribeEventType(const GameEventT<A...>*) {
    constexpr ValueKind kind = EventArg<A...>::kind;
    if constexpr (kind == ValueKind::None) {
        return "event";
    } else if constexpr (kind == ValueKind::Object) {
        return "event(" + GetRegisteredTypeName(EventArg<A...>::Type()) + ")";
    } else {
        return std::string("event(") + ToString(kind) + ")";
    }
}

// The field type of T as level data sees it ("float", "layer mask", "list of Waypoint").
template <class T>
std::string DescribeFieldType() {
    if constexpr (std::is_enum_v<T>) {
        return "enum " + GetRegisteredTypeName(typeid(T));
    } else if constexpr (IsRef<T>::value) {
        using Target =
            std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<T>().Get())>>;
        if constexpr (std::is_same_v<Target, Entity>) {
            return "entity reference";
        } else if constexpr (std::is_base_of_v<Asset, Target>) {
            return "asset " + GetRegisteredTypeName(typeid(Target));
        } else {
            return "reference to " + GetRegisteredTypeName(typeid(Target));
        }
    } else if constexpr (IsVector<T>::value) {
        return "list of " + DescribeFieldType<typename T::value_type>();
    } else if constexpr (IsSharedPtr<T>::value) {
        return DescribeFieldType<typename T::element_type>() + " or null";
    } else if constexpr (IsEvent<T>::value) {
        return DescribeEventType(static_cast<const T*>(nullptr));
    } else if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return "layer mask";
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return "float";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return "vector2";
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return "vector3";
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return "vector4";
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return "rotation";
    } else if constexpr (std::is_same_v<T, Color>) {
        return "colour";
    } else {
        return "record " + GetRegisteredTypeName(typeid(T));
    }
}

// value written as level data would write it; lists of more than a few items are
// summarised, references show whether they are set.
template <class T>
std::string FormatFieldValue(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return FormatEnumText(static_cast<int>(value), typeid(T));
    } else if constexpr (IsRef<T>::value) {
        return value ? "(set)" : "null";
    } else if constexpr (IsVector<T>::value) {
        if (value.empty()) return "[]";
        if (value.size() > 4) return "[" + std::to_string(value.size()) + " items]";
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ", ";
            out += FormatFieldValue(value[i]);
        }
        return out + "]";
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? FormatFieldValue(*value) : "null";
    } else if constexpr (IsEvent<T>::value) {
        return "[]";
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                         std::is_same_v<T, std::uint32_t> || std::is_same_v<T, float> ||
                         std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                         std::is_same_v<T, Color>) {
        return FormatFieldText(value);
    } else {
        return FormatRecordText(&value, typeid(T));
    }
}

}  // namespace nw
