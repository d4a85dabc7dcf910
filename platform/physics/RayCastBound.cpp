#include "platform/physics/RayCastBound.h"

#include <cmath>

namespace nw {

namespace {

// Relative size of the single-precision rounding allowed for (float epsilon is about 6e-8;
// this leaves a wide margin).
constexpr double Rounding = 1.0e-5;
// Planes the ray meets at a smaller cosine than this give no bound.
constexpr double MinCosine = 1.0e-3;
// Bullet's ray test iterates while its search direction is longer than the root of this.
constexpr double Epsilon = 1.0e-4;
// Below this length Bullet replaces directions by fixed ones; no bound for such rays.
constexpr double MinRay = 0.02;

}  // namespace

RayCastBound RayCastBound::Box(const glm::dvec3& center, const glm::dmat3& axes,
                               const glm::dvec3& halfExtents) {
    RayCastBound bound;
    bound.kind = Kind::Box;
    bound.center = center;
    bound.axes = axes;
    bound.halfExtents = halfExtents;
    bound.extent = glm::length(halfExtents);
    return bound;
}

RayCastBound RayCastBound::Sphere(const glm::dvec3& center, double radius) {
    RayCastBound bound;
    bound.kind = Kind::Sphere;
    bound.center = center;
    bound.radius = radius;
    bound.extent = radius;
    return bound;
}

RayCastBound RayCastBound::Capsule(const glm::dvec3& center, const glm::dvec3& axis, double radius,
                                   double halfHeight) {
    RayCastBound bound;
    bound.kind = Kind::Capsule;
    bound.center = center;
    bound.axis = axis;
    bound.radius = radius;
    bound.halfHeight = halfHeight;
    bound.extent = radius + halfHeight;
    return bound;
}

int RayCastBound::Supports(const glm::dvec3& d, glm::dvec3 (&out)[8]) const {
    const double size = glm::length(d);
    const double doubt = Rounding * size;
    switch (kind) {
        case Kind::Box: {
            // Each axis gives one side, or both when the sign of d along it is in doubt.
            int count = 1;
            out[0] = center;
            for (int i = 0; i < 3; ++i) {
                const double along = glm::dot(d, axes[i]);
                const glm::dvec3 offset = axes[i] * halfExtents[i];
                if (std::fabs(along) <= doubt) {
                    for (int k = 0; k < count; ++k) {
                        out[count + k] = out[k] - offset;
                        out[k] += offset;
                    }
                    count *= 2;
                } else {
                    for (int k = 0; k < count; ++k) out[k] += along > 0 ? offset : -offset;
                }
            }
            return count;
        }
        case Kind::Sphere:
            out[0] = center + d * (radius / size);
            return 1;
        case Kind::Capsule: {
            const double along = glm::dot(d, axis);
            const glm::dvec3 rim = d * (radius / size);
            if (std::fabs(along) <= doubt) {
                out[0] = center + axis * halfHeight + rim;
                out[1] = center - axis * halfHeight + rim;
                return 2;
            }
            out[0] = center + axis * (along > 0 ? halfHeight : -halfHeight) + rim;
            return 1;
        }
    }
    return 0;
}

bool RayCastBound::Beyond(const Ray& ray, const glm::dvec3& v, const glm::dvec3& support,
                          double limit) {
    const double size = glm::length(v);
    const double cosine = -glm::dot(v, ray.direction) / size;
    if (cosine < MinCosine) return false;
    const double crossing = glm::dot(v, ray.from - support) / (cosine * size);
    // A tilt of v by its rounding turns the plane about the support point.
    const double tilt = ray.error / size * (glm::length(ray.from - support) + ray.length);
    return crossing - 4 * (tilt + ray.error) / cosine - 1.0e-4 > limit;
}

bool RayCastBound::MayReportWithin(const glm::dvec3& from, const glm::dvec3& to,
                                   double limit) const {
    Ray ray;
    ray.from = from;
    const glm::dvec3 span = to - from;
    ray.length = glm::length(span);
    if (ray.length < MinRay) return true;
    ray.direction = span / ray.length;
    ray.error = Rounding * (glm::length(from) + glm::length(center) + extent + ray.length);
    auto doubt = [&ray](double square) { return 4 * ray.error * std::sqrt(square) + 1.0e-9; };

    // Every support point Bullet may pick is followed; each way must end beyond limit.
    glm::dvec3 farPoints[8], firstPoints[8], secondPoints[8];
    const int farCount = Supports(span, farPoints);
    for (int a = 0; a < farCount; ++a) {
        // First search direction: from the shape's farthest point along the ray to its start.
        // Bullet stops before iterating, reporting nothing, when that is too short.
        const glm::dvec3 first = from - farPoints[a];
        const double firstSquare = glm::dot(first, first);
        if (firstSquare < Epsilon - doubt(firstSquare)) continue;
        if (firstSquare <= Epsilon + doubt(firstSquare)) return true;
        const int firstCount = Supports(first, firstPoints);
        for (int b = 0; b < firstCount; ++b) {
            if (Beyond(ray, first, firstPoints[b], limit)) continue;
            // Second direction: from the first support point to the start, then the simplex's
            // only point; the iteration runs only while that is long enough.
            const glm::dvec3 second = from - firstPoints[b];
            const double secondSquare = glm::dot(second, second);
            if (secondSquare <= Epsilon + doubt(secondSquare)) return true;
            const int secondCount = Supports(second, secondPoints);
            for (int c = 0; c < secondCount; ++c) {
                if (!Beyond(ray, second, secondPoints[c], limit)) return true;
            }
        }
    }
    return false;
}

}  // namespace nw
