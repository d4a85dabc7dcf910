#pragma once
// Internal to platform/physics: the exact ray tests of the world's queries. Pure functions on
// shapes already placed in the world, in double precision, so they can be checked on their own.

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

// Whether the ray may meet the shape: it passes within the shape's bounding sphere, inside the
// ray's reach. Generous by a little, so that rounding never drops a shape the ray meets.
inline bool MayMeet(const RayShape& s, const QueryRay& ray) {
    const glm::dvec3 toCenter = s.center - ray.from;
    const double along = glm::dot(toCenter, ray.unit);
    const double r = s.bound * (1 + 1e-9) + 1e-9;
    if (along < -r || along > ray.length + r) return false;
    return glm::dot(toCenter, toCenter) - along * along <= r * r;
}

// How far object boxes are widened for ray queries reaching length, for rounding.
inline float RayBoxPadding(float length) {
    return 0.01f + 1.0e-5f * length;
}

}  // namespace nw::physics_detail
