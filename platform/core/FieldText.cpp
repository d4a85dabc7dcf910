/*
 * Writes field values as level-data text, with one overload per basic type and registry lookups
 * for enumerations and records. Floats, doubles, vectors and rotations all end in Number, so they
 * share one precision and one spelling of zero. FormatRecordText walks a record's type chain and
 * lets each registered field format itself.
 */
#include "platform/core/FieldText.h"

#include <fmt/format.h>

#include "platform/core/TypeRegistry.h"

namespace nw {

namespace {

std::string Number(float v) {
    // Six significant digits: 0.1f gives "0.1", 1234567 gives "1.23457e+06". Negative zero would
    // print as "-0", so it is folded into "0".
    std::string s = fmt::format("{:g}", v);
    return s == "-0" ? "0" : s;
}

int Byte(float c) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5, then 128,
    // printed as 80. Clamping first keeps the result within two hex digits.
    return static_cast<int>(Clamp01(c) * 255.0f + 0.5f);
}

}  // namespace

std::string GetRegisteredTypeName(std::type_index type) {
    const TypeRegistry& reg = TypeRegistry::Get();
    if (const TypeInfo* info = reg.Find(type)) return info->GetName();
    if (const EnumInfo* e = reg.FindEnum(type)) return e->name;
    return "?";
}

std::string FormatFieldText(bool value) {
    return value ? "true" : "false";
}

std::string FormatFieldText(int value) {
    return std::to_string(value);
}

std::string FormatFieldText(std::uint32_t value) {
    if (value == ~0u) return "all layers";
    std::string out = "[";
    for (int layer = 0; layer < 32; ++layer) {
        if ((value & (1u << layer)) == 0) continue;
        // A length above 1 means a layer already follows the bracket. A zero mask gives "[]".
        if (out.size() > 1) out += ", ";
        out += std::to_string(layer);
    }
    return out + "]";
}

std::string FormatFieldText(float value) {
    return Number(value);
}

std::string FormatFieldText(double value) {
    return Number(static_cast<float>(value));
}

std::string FormatFieldText(const std::string& value) {
    return "\"" + value + "\"";
}

std::string FormatFieldText(const Vector2& v) {
    return fmt::format("[{}, {}]", Number(v.x), Number(v.y));
}

std::string FormatFieldText(const Vector3& v) {
    return fmt::format("[{}, {}, {}]", Number(v.x), Number(v.y), Number(v.z));
}

std::string FormatFieldText(const Vector4& v) {
    return fmt::format("[{}, {}, {}, {}]", Number(v.x), Number(v.y), Number(v.z), Number(v.w));
}

std::string FormatFieldText(const Quaternion& q) {
    return FormatFieldText(ToEulerDegrees(q));
}

std::string FormatFieldText(const Color& c) {
    return fmt::format("\"#{:02x}{:02x}{:02x}{:02x}\"", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

std::string FormatEnumText(int value, std::type_index type) {
    if (const EnumInfo* e = TypeRegistry::Get().FindEnum(type)) {
        for (const auto& [name, v] : e->values) {
            // When several names share a value, the first one in the list is printed.
            if (v == value) return "\"" + name + "\"";
        }
    }
    return std::to_string(value);
}

std::string FormatRecordText(const void* record, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) return "{}";
    // Own fields first, then each base's on the base part of the record.
    std::string out;
    const void* part = record;
    for (const TypeInfo* t = info; t; t = t->GetBase()) {
        std::string fields;
        for (const FieldInfo& f : t->GetOwnFields()) {
            if (!f.CanFormat()) continue;
            if (!fields.empty()) fields += ", ";
            fields += f.name + ": " + f.Format(part);
        }
        // The walk goes from derived to base, but each base's text is put in front, so own "c: 3"
        // and base "a: 1" give "{a: 1, c: 3}".
        if (!fields.empty()) out = out.empty() ? fields : fields + ", " + out;
        // Moves to the base subobject before the next pass, because a base's fields expect a
        // pointer to that base, whose address can differ.
        if (t->toBase) part = t->toBase(const_cast<void*>(part));
    }
    return "{" + out + "}";
}

}  // namespace nw
