#include "platform/window/DrawableMapping.h"

namespace nw {

Vector2 DrawableMapping::FromWindowPoint(float x, float y) const {
    // A minimised window may report a zero size; treat it as one point to stay finite.
    const float scaleX = drawableSize.x / (windowSize.x > 0 ? windowSize.x : 1.0f);
    const float scaleY = drawableSize.y / (windowSize.y > 0 ? windowSize.y : 1.0f);
    return Vector2(x * scaleX, drawableSize.y - y * scaleY);
}

Vector2 DrawableMapping::FromNormalized(float x, float y) const {
    return Vector2(x * drawableSize.x, (1.0f - y) * drawableSize.y);
}

}  // namespace nw
