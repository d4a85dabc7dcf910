#include "platform/ui/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace nw {

namespace {

// Values that are negative or not finite count as not set.
bool IsSet(float v) {
    return std::isfinite(v) && v >= 0;
}

float Resolve(float current, float minimum, float preferred) {
    float size = IsSet(preferred) ? preferred : (IsSet(minimum) ? minimum : current);
    if (IsSet(minimum)) size = std::max(size, minimum);
    return size;
}

}  // namespace

Vector2 LayoutElement::GetLayoutSize(const Vector2& current) const {
    return Vector2(Resolve(current.x, minWidth, preferredWidth),
                   Resolve(current.y, minHeight, preferredHeight));
}

}  // namespace nw
