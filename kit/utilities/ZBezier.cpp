/*
 * Computes curve points directly from the quadratic Bernstein weights.
 */
#include "kit/utilities/ZBezier.h"

namespace nw {

Vector3 ZBezier::GetPointOnQuadraticCurve(float t, const Vector3& p1, const Vector3& p2,
                                          const Vector3& p3) {
    t = Clamp01(t);
    float u = 1.0f - t;
    // The weights add up to 1: t = 0.5 gives 0.25, 0.5 and 0.25.
    return u * u * p1 + 2.0f * u * t * p2 + t * t * p3;
}

}  // namespace nw
