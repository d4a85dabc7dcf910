#pragma once
// Internal to platform/physics: the exact ray tests of the world's queries. Pure functions on
// shapes already placed in the world, in double precision, so they can be checked on their own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// A shape prepared for rays that all start at one point: what its exact test needs that does not
// depend on a ray's direction is worked out once. Meet gives Intersect(shape, ray, hit)'s answer
// to the last bit for any ray from that start, but leaves a box's normal to FaceNormal, so that
// only a ray's nearest hit pays for it. Kept small: a fan's candidates are written afresh for
// every fan. A box keeps no reference to its RayShape; any other shape refers to it.
class RayFanShape {
public:
    RayFanShape(const RayShape& shape, const glm::dvec3& from);

    const RaySphereBound& Bound() const { return bound_; }
    // Bound().MayMeet(ray), known to hold for every ray when the start lies well inside the
    // bounding sphere.
    bool MayMeet(const QueryRay& ray) const { return aroundStart_ || bound_.MayMeet(ray); }
    // Whether no ray from the start along a horizontal direction (no vertical part) can meet
    // the shape: a box with an axis that such rays never run along, whose slab on that axis
    // leaves the start out. Exact: Meet misses every such ray.
    bool MissesHorizontalRays() const { return missesHorizontal_; }

    // On a hit, face is the box face met (for FaceNormal), or -1 with hit.normal set.
    bool Meet(const QueryRay& ray, ShapeHit& hit, int& face) const {
        if (!isBox_) {
            face = -1;
            return Intersect(*other_.shape, ray, other_.start, hit);
        }
        // Intersect's slab test, axis by axis, with the start's offsets from the planes
        // already taken. The local direction is the same sum of products as there.
        const glm::dvec3& u = ray.unit;
        double enter = -std::numeric_limits<double>::infinity();
        double exit = std::numeric_limits<double>::infinity();
        int axis = -1;
        double d[3];
        for (int a = 0; a < 3; ++a) {
            const Slab& slab = slabs_[a];
            d[a] = slab.axis[0] * u.x + slab.axis[1] * u.y + slab.axis[2] * u.z;
            if (d[a] == 0) {
                if (slab.outside) return false;
                continue;
            }
            const double t1 = slab.below / d[a];
            const double t2 = slab.above / d[a];
            if (std::min(t1, t2) > enter) {
                enter = std::min(t1, t2);
                axis = a;
            }
            exit = std::min(exit, std::max(t1, t2));
            if (enter > exit || exit < 0 || enter > ray.length) return false;
        }
        if (axis < 0 || enter > exit || enter < 0 || enter > ray.length) return false;
        hit.distance = enter;
        hit.id = id_;
        face = 2 * axis + (d[axis] > 0 ? 0 : 1);
        return true;
    }
    // The unit normal of a box face that Meet reported, as Intersect works it out.
    glm::dvec3 FaceNormal(int face) const;

private:
    // One axis of a box.
    struct Slab {
        double axis[3];  // the box's axis in world space
        double below;    // the slab's planes less the start's local coordinate
        double above;
        bool outside;  // the start lies outside the slab
    };

    RaySphereBound bound_;
    std::uint64_t id_;
    bool aroundStart_ = false;
    bool isBox_ = false;
    bool missesHorizontal_ = false;
    // Any other shape, tested by Intersect.
    struct Other {
        const RayShape* shape;
        glm::dvec3 start;  // LocalStart
    };
    union {
        Slab slabs_[3];  // a box
        Other other_;
    };
};

// How far object boxes are widened for ray queries reaching length, for rounding.
inline float RayBoxPadding(float length) {
    return 0.01f + 1.0e-5f * length;
}

}  // namespace nw::physics_detail
