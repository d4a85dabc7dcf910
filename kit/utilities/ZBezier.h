#pragma once
// Points on Bezier curves.

#include "platform/base/Math.h"

namespace nw {

class ZBezier {
public:
    // Point at t (clamped to 0..1) of the quadratic curve from p1 through control p2 to p3.
    static Vector3 GetPointOnQuadraticCurve(float t, const Vector3& p1, const Vector3& p2,
                                            const Vector3& p3);
};

}  // namespace nw
