#include "platform/physics/RayShapeMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nw::physics_detail {

namespace {

// Entry of the ray from (local) origin o along unit d into the sphere of radius r around c;
// false when it misses, starts inside, or the sphere lies behind.
bool EnterSphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r, double& t,
                 glm::dvec3& normal) {
    const glm::dvec3 oc = o - c;
    const double b = glm::dot(oc, d);
    const double k = glm::dot(oc, oc) - r * r;
    if (k < 0) return false;
    const double disc = b * b - k;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0) return false;
    normal = o + d * t - c;
    return true;
}

}  // namespace

glm::dvec3 LocalStart(const RayShape& s, const glm::dvec3& from) {
    if (s.kind == RayShape::Kind::Sphere) return glm::dvec3(0.0);
    return glm::transpose(s.axes) * (from - s.center);
}

bool Intersect(const RayShape& s, const QueryRay& ray, ShapeHit& hit) {
    return Intersect(s, ray, LocalStart(s, ray.from), hit);
}

bool Intersect(const RayShape& s, const QueryRay& ray, const glm::dvec3& start, ShapeHit& hit) {
    glm::dvec3 normal(0.0);
    double t = 0;
    if (s.kind == RayShape::Kind::Sphere) {
        if (!EnterSphere(ray.from, ray.unit, s.center, s.radius, t, normal)) return false;
    } else {
        const glm::dmat3 toLocal = glm::transpose(s.axes);
        const glm::dvec3& o = start;
        const glm::dvec3 d = toLocal * ray.unit;
        glm::dvec3 local(0.0);
        if (s.kind == RayShape::Kind::Box) {
            // Slab test: the ray is inside the box between the last entry and the first exit.
            double enter = -std::numeric_limits<double>::infinity();
            double exit = std::numeric_limits<double>::infinity();
            int face = -1;
            for (int a = 0; a < 3; ++a) {
                if (d[a] == 0) {
                    if (std::fabs(o[a]) > s.half[a]) return false;
                    continue;
                }
                const double t1 = (-s.half[a] - o[a]) / d[a];
                const double t2 = (s.half[a] - o[a]) / d[a];
                if (std::min(t1, t2) > enter) {
                    enter = std::min(t1, t2);
                    face = a;
                }
                exit = std::min(exit, std::max(t1, t2));
                // The entry only grows and the exit only shrinks with each axis, so a miss is
                // certain as soon as they cross, the box lies behind or beyond the reach.
                if (enter > exit || exit < 0 || enter > ray.length) return false;
            }
            if (face < 0 || enter > exit || enter < 0) return false;
            t = enter;
            local[face] = d[face] > 0 ? -1.0 : 1.0;
        } else {
            // Capsule: the segment's distance from the start tells inside; the entry is the
            // nearest of the side's and the caps'.
            const int a = s.axis;
            glm::dvec3 onSegment(0.0);
            onSegment[a] = std::clamp(o[a], -s.halfHeight, s.halfHeight);
            const glm::dvec3 off = o - onSegment;
            if (glm::dot(off, off) < s.radius * s.radius) return false;
            bool found = false;
            glm::dvec3 po = o;
            glm::dvec3 pd = d;
            po[a] = 0;
            pd[a] = 0;
            const double qa = glm::dot(pd, pd);
            if (qa > 0) {
                const double qb = glm::dot(po, pd);
                const double qc = glm::dot(po, po) - s.radius * s.radius;
                const double disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    const double side = (-qb - std::sqrt(disc)) / qa;
                    const double along = o[a] + d[a] * side;
                    if (side >= 0 && along >= -s.halfHeight && along <= s.halfHeight) {
                        found = true;
                        t = side;
                        local = po + pd * side;
                    }
                }
            }
            for (double end : {-s.halfHeight, s.halfHeight}) {
                glm::dvec3 cap(0.0);
                cap[a] = end;
                double tc = 0;
                glm::dvec3 nc(0.0);
                if (EnterSphere(o, d, cap, s.radius, tc, nc) && (!found || tc < t)) {
                    found = true;
                    t = tc;
                    local = nc;
                }
            }
            if (!found) return false;
        }
        normal = s.axes * local;
    }
    if (t > ray.length) return false;
    const double length = glm::length(normal);
    hit.distance = t;
    hit.normal = length > 0 ? normal / length : glm::dvec3(0.0);
    hit.id = s.id;
    return true;
}

RayFanShape::RayFanShape(const RayShape& shape, const glm::dvec3& from)
    : bound_(shape, from), id_(shape.id) {
    // Well inside: |along| stays below r for any unit direction despite rounding, and
    // squaredDistance - along * along never rounds above squaredDistance.
    aroundStart_ = bound_.squaredDistance <= 0.9 * bound_.r * bound_.r;
    const glm::dvec3 start = LocalStart(shape, from);
    if (shape.kind != RayShape::Kind::Box) {
        other_.shape = &shape;
        other_.start = start;
        return;
    }
    isBox_ = true;
    for (int a = 0; a < 3; ++a) {
        Slab& slab = slabs_[a];
        // Row a of the shape's world-to-local rotation.
        for (int k = 0; k < 3; ++k) slab.axis[k] = shape.axes[a][k];
        slab.below = -shape.half[a] - start[a];
        slab.above = shape.half[a] - start[a];
        slab.outside = std::fabs(start[a]) > shape.half[a];
        // The local direction's part on axis a is x * axis.x + 0 * axis.y + z * axis.z, zero
        // for every finite horizontal direction when the axis's x and z are.
        if (slab.outside && slab.axis[0] == 0 && slab.axis[2] == 0) missesHorizontal_ = true;
    }
}

glm::dvec3 RayFanShape::FaceNormal(int face) const {
    glm::dmat3 axes;
    for (int a = 0; a < 3; ++a) {
        axes[a] = glm::dvec3(slabs_[a].axis[0], slabs_[a].axis[1], slabs_[a].axis[2]);
    }
    glm::dvec3 local(0.0);
    local[face / 2] = face % 2 == 0 ? -1.0 : 1.0;
    const glm::dvec3 normal = axes * local;
    const double length = glm::length(normal);
    return length > 0 ? normal / length : glm::dvec3(0.0);
}

}  // namespace nw::physics_detail
