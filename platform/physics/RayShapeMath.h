#pragma once
// Internal to platform/physics: the exact ray tests of the world's queries. Pure functions on
// shapes already placed in the world, in double precision, so they can be checked on their own.

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace nw::physics_detail {

// A query ray in double precision: start, unit direction and how far it reaches.
struct QueryRay {
    glm::dvec3 from{0.0};
    glm::dvec3 unit{0.0};
    double length = 0.0;
};

// A box, sphere or capsule of a collider placed in the world, for exact ray tests.
struct RayShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    glm::dvec3 center{0.0};
    glm::dmat3 axes{1.0};  // columns: the shape's own axes in world space
    glm::dvec3 half{0.0};  // box half extents
    double radius = 0.0;
    double halfHeight = 0.0;  // capsule: half the length of its inner segment
    int axis = 1;             // capsule: the local axis of its segment
    double bound = 0.0;       // radius of a sphere around center holding the shape
    std::uint64_t id = 0;
};

// Where a ray first meets a shape.
struct ShapeHit {
    double distance = 0.0;
    glm::dvec3 normal{0.0};
    std::uint64_t id = 0;
};

// The order of hits: nearer first, equal distances by collider id.
inline bool Before(const ShapeHit& a, const ShapeHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
}

// Exact first contact of the ray with the shape within the ray's length. A ray starting inside
// the shape does not meet it; one starting on its surface and heading in meets it at 0.
bool Intersect(const RayShape& s, const QueryRay& ray, ShapeHit& hit);

// The ray's start in the shape's own frame (unused for spheres): the part of Intersect that
// rays sharing a start share.
glm::dvec3 LocalStart(const RayShape& s, const glm::dvec3& from);
// Intersect for a ray whose start in the shape's frame is start (LocalStart(s, ray.from)); the
// same answer to the last bit.
bool Intersect(const RayShape& s, const QueryRay& ray, const glm::dvec3& start, ShapeHit& hit);

// Whether the ray may meet the shape: it passes within the shape's bounding sphere, inside the
// ray's reach. Generous by a little, so that rounding never drops a shape the ray meets.
inline bool MayMeet(const RayShape& s, const QueryRay& ray) {
    const glm::dvec3 toCenter = s.center - ray.from;
    const double along = glm::dot(toCenter, ray.unit);
    const double r = s.bound * (1 + 1e-9) + 1e-9;
    if (along < -r || along > ray.length + r) return false;
    return glm::dot(toCenter, toCenter) - along * along <= r * r;
}

// The bounding-sphere test of MayMeet for rays that all start at one point, with what depends
// only on the start worked out once; also the nearest distance at which such a ray could meet
// the shape, for taking shapes nearest first and stopping early.
struct RaySphereBound {
    glm::dvec3 toCenter{0.0};
    double squaredDistance = 0.0;
    double r = 0.0;
    // A lower bound of the distance of any contact with the shape (negative around the start).
    double nearest = 0.0;

    RaySphereBound() = default;
    RaySphereBound(const RayShape& s, const glm::dvec3& from)
        : toCenter(s.center - from),
          squaredDistance(glm::dot(toCenter, toCenter)),
          r(s.bound * (1 + 1e-9) + 1e-9),
          // Short by a further billionth of the distance: far beyond the rounding of the
          // exact tests at any distance.
          nearest(std::sqrt(squaredDistance) * (1 - 1e-9) - r) {}

    // MayMeet(s, ray) for a ray starting at from.
    bool MayMeet(const QueryRay& ray) const {
        const double along = glm::dot(toCenter, ray.unit);
        if (along < -r || along > ray.length + r) return false;
        return squaredDistance - along * along <= r * r;
    }
};

// How far object boxes are widened for ray queries reaching length, for rounding.
inline float RayBoxPadding(float length) {
    return 0.01f + 1.0e-5f * length;
}

}  // namespace nw::physics_detail
