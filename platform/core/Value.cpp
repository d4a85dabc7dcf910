/*
 * Builds a tagged value from an object and reads it back by type. A getter that finds another kind
 * inside answers a neutral default (false, 0, empty text or null), so a caller who must tell a
 * real 0 from a mismatch checks GetKind first.
 */
#include "platform/core/Value.h"

namespace nw {

Value::Value(Object* obj) {
    if (obj) {
        data_ = obj->GetSlot();
    } else {
        // An empty slot still counts as kind Object; leaving data_ alone would make it None.
        data_ = SlotPtr();
    }
}

bool Value::GetBool() const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    return false;
}
int Value::GetInt() const {
    if (auto* i = std::get_if<int>(&data_)) return *i;
    return 0;
}
float Value::GetFloat() const {
    if (auto* f = std::get_if<float>(&data_)) return *f;
    // An int 3 reads as 3.0f, but GetInt gives 0 for a float.
    if (auto* i = std::get_if<int>(&data_)) return static_cast<float>(*i);
    return 0;
}
const std::string& Value::GetString() const {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return empty;
}
Object* Value::GetObject() const {
    if (auto* s = std::get_if<SlotPtr>(&data_)) return s->Get();
    return nullptr;
}

const char* ToString(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "no argument";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
        case ValueKind::Object:
            return "object";
    }
    return "?";
}

}  // namespace nw
