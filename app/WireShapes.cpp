/*
 * Turns shapes into line segments appended to a DebugDrawing, without clearing what is already
 * there. Boxes are built from transformed corners, while round shapes are assembled from rings in
 * world space. AddColliderWire picks the method by the collider's actual class and works out its
 * scaled size first.
 */
#include "app/WireShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/gfx/DebugDrawing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace nw {

namespace {

constexpr int kCircleSegments = 24;

// A circle of radius around centre in the plane of the unit axes u and v.
void AddRing(DebugDrawing& out, const Vector3& centre, const Vector3& u, const Vector3& v,
             float radius, const Color& color) {
    // Starts at angle 0, and the last step (i = 24) comes back to a full turn, so the ring closes.
    // Each segment spans 15 degrees.
    Vector3 previous = centre + u * radius;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / kCircleSegments;
        const Vector3 p = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
        out.lines.push_back({previous, p, color});
        previous = p;
    }
}

// Signs are dropped because a mirrored scale is negative: (1, -3, 2) gives 3.
float MaxComponent(const Vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

void AddBoxWire(DebugDrawing& out, const Matrix4& world, const Vector3& centre, const Vector3& size,
                const Color& color) {
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: corner 5 (binary 101) lies at +x, -y, +z,
        // half the size from the centre.
        const Vector3 local =
            centre +
            Vector3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        corners[i] = Vector3(world * Vector4(local, 1.0f));
    }
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Drawing only from the corner that lacks the bit gives each edge once: corner 0
            // starts three, corner 7 none, twelve in total.
            if ((i & bit) == 0) out.lines.push_back({corners[i], corners[i | bit], color});
        }
    }
}

void AddDiamond(DebugDrawing& out, const Vector3& point, float size, const Color& color) {
    // The four tips lie in the horizontal x-z plane at the point's own height.
    const Vector3 n = point + Vector3(0, 0, size), s = point - Vector3(0, 0, size);
    const Vector3 e = point + Vector3(size, 0, 0), w = point - Vector3(size, 0, 0);
    out.lines.push_back({n, e, color});
    out.lines.push_back({e, s, color});
    out.lines.push_back({s, w, color});
    out.lines.push_back({w, n, color});
}

void AddColliderWire(DebugDrawing& out, const Collider& collider, const Color& color) {
    const Transform& t = collider.GetEntity().GetTransform();
    // A box takes the whole matrix, so uneven scale reaches its corners directly. The round shapes
    // below need their scale worked into radius and height instead. A collider of another class
    // draws nothing.
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AddBoxWire(out, t.GetLocalToWorld(), box->GetCenter(), box->GetSize(), color);
        return;
    }
    const Vector3 scale = t.GetLossyScale();
    const Vector3 centre = t.TransformPoint(collider.GetCenter());
    const Quaternion rotation = t.GetRotation();
    // These axes carry rotation only and stay unit length, so scale is not applied twice.
    const Vector3 x = rotation * Vector3(1, 0, 0), y = rotation * Vector3(0, 1, 0),
                  z = rotation * Vector3(0, 0, 1);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float r = sphere->GetRadius() * MaxComponent(scale);
        AddRing(out, centre, x, z, r, color);
        AddRing(out, centre, x, y, r, color);
        AddRing(out, centre, y, z, r, color);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // The axis is local x, y or z (direction 0, 1, 2); the radius scales with the other two.
        const int d = std::clamp(capsule->GetDirection(), 0, 2);
        const Vector3 axes[3] = {x, y, z};
        // The other two axes follow cyclically: direction 1 gives axis y, u = z and v = x. The
        // clamp above keeps these indices in range.
        const Vector3 axis = axes[d], u = axes[(d + 1) % 3], v = axes[(d + 2) % 3];
        const float r = capsule->GetRadius() *
                        std::max(std::abs(scale[(d + 1) % 3]), std::abs(scale[(d + 2) % 3]));
        // The height includes both round ends, so the ring centres sit a radius inside the tips:
        // height 2 and radius 0.5 at scale 1 give half = 0.5. A capsule shorter than its diameter
        // gives 0, and both rings meet at the centre.
        const float half = std::max(0.0f, capsule->GetHeight() * std::abs(scale[d]) * 0.5f - r);
        const Vector3 a = centre + axis * half, b = centre - axis * half;
        AddRing(out, a, u, v, r, color);
        AddRing(out, b, u, v, r, color);
        out.lines.push_back({a + u * r, b + u * r, color});
        out.lines.push_back({a - u * r, b - u * r, color});
        out.lines.push_back({a + v * r, b + v * r, color});
        out.lines.push_back({a - v * r, b - v * r, color});
    }
}

}  // namespace nw
