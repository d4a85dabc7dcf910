#pragma once
// A small tagged value: the argument of an operation called by name (event listeners bound
// in level data, delayed calls) and of trace fields.

#include <string>
#include <variant>

#include "platform/core/Object.h"

namespace nw {

enum class ValueKind { None, Bool, Int, Float, String, Object };

class Value {
public:
    Value() = default;
    Value(bool b) : data_(b) {}
    Value(int i) : data_(i) {}
    Value(float f) : data_(f) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    // A handle to obj (nullptr gives an empty object value).
    Value(Object* obj);

    ValueKind GetKind() const { return static_cast<ValueKind>(data_.index()); }
    bool GetBool() const;
    int GetInt() const;
    float GetFloat() const;
    const std::string& GetString() const;
    Object* GetObject() const;

private:
    std::variant<std::monostate, bool, int, float, std::string, SlotPtr> data_;
};

// Name of a kind for messages ("bool", "int", ...).
const char* ToString(ValueKind kind);

}  // namespace nw
