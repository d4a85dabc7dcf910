#pragma once
// Internal to platform/physics: how near Bullet's ray test can report a hit on one convex shape.

#include <glm/glm.hpp>

namespace nw {

// A box, sphere or capsule as Bullet's ray test sees it (margins included), and whether that
// test can report it within a given distance along a ray. Bullet casts a ray by conservative
// advancement: each iteration takes a search direction v and, if the ray's point still lies
// outside the shape's supporting plane of normal v, moves the point forward onto that plane; the
// point never moves back. So once an iteration has run, the point lies at least as far as that
// plane's crossing, whatever the test reports in the end, genuine hit or not (it may report near
// misses as hits). The first two search directions follow from the shape's support points and
// the ray alone, which gives the bound. It is worked out in double precision with room for
// Bullet's single-precision rounding, and follows every support point Bullet may pick where the
// pick is in doubt.
class RayCastBound {
public:
    // A box of halfExtents (margin included) around center, its axes the columns of axes.
    static RayCastBound Box(const glm::dvec3& center, const glm::dmat3& axes,
                            const glm::dvec3& halfExtents);
    // A sphere of radius around center.
    static RayCastBound Sphere(const glm::dvec3& center, double radius);
    // The points within radius of the segment center +- axis * halfHeight (axis of unit length).
    static RayCastBound Capsule(const glm::dvec3& center, const glm::dvec3& axis, double radius,
                                double halfHeight);

    // False when Bullet's test of the ray from from to to surely reports nothing on this shape
    // at a distance (from from) of limit or less; true when it may.
    bool MayReportWithin(const glm::dvec3& from, const glm::dvec3& to, double limit) const;

private:
    enum class Kind { Box, Sphere, Capsule };

    // The ray, with the size of Bullet's rounding of the points involved.
    struct Ray {
        glm::dvec3 from{0.0};
        glm::dvec3 direction{0.0};  // unit
        double length = 0.0;
        double error = 0.0;
    };

    // The support points Bullet may pick in direction d: several where a component of d is so
    // near 0 that its single-precision sign is in doubt. Returns how many were written.
    int Supports(const glm::dvec3& d, glm::dvec3 (&out)[8]) const;
    // True when an iteration with search direction v surely leaves the ray's point beyond
    // limit: past the plane of normal v through support, by more than the rounding.
    static bool Beyond(const Ray& ray, const glm::dvec3& v, const glm::dvec3& support,
                       double limit);

    Kind kind = Kind::Sphere;
    glm::dvec3 center{0.0};
    glm::dmat3 axes{1.0};
    glm::dvec3 halfExtents{0.0};
    glm::dvec3 axis{0.0, 1.0, 0.0};
    double radius = 0.0;
    double halfHeight = 0.0;
    // Radius of a sphere around center holding the shape.
    double extent = 0.0;
};

}  // namespace nw
