#pragma once
// An axis-aligned rectangle: x, y is its lower-left corner (y up).

#include "platform/base/Math.h"

namespace nw {

struct Rect2D {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 GetMin() const { return {x, y}; }
    Vector2 GetMax() const { return {x + width, y + height}; }
    Vector2 GetSize() const { return {width, height}; }
    Vector2 GetCenter() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // True when p lies inside or on the border.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect2D&) const = default;
};

}  // namespace nw
