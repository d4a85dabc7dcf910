/*
 * Measures a path by summing its segments; fewer than two corners give 0.
 */
#include "platform/navigation/NavPath.h"

namespace nw {

float NavPath::GetLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace nw
