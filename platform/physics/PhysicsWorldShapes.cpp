/*
 * Turns a collider description into a Bullet shape, a volume and a point distance, switching on
 * the same shape kind each time. The functions keep no state, so they can be called in any order,
 * but they must agree on how sizes are read: box size is full width and capsule height includes
 * both caps. ShapeTransform places the shape in the body's frame, and DistanceTo undoes such a
 * placement to measure in local axes.
 */
#include "platform/physics/PhysicsWorldShapes.h"

#include <algorithm>

#include "platform/physics/BulletConversions.h"

namespace nw::physics_detail {

using bullet::ToBullet;

namespace {

constexpr float DefaultBoxMargin = 0.04f;
constexpr float MinHalfExtent = 1.0e-4f;
constexpr float Pi = 3.14159265358979f;

}  // namespace

std::unique_ptr<btBoxShape> MakeBox(const Vector3& halfExtents) {
    const btVector3 half(std::max(halfExtents.x, MinHalfExtent),
                         std::max(halfExtents.y, MinHalfExtent),
                         std::max(halfExtents.z, MinHalfExtent));
    // minAxis gives the index of the smallest half extent: halves of (1, 0.02, 1) give a margin of
    // min(0.04, 0.01) = 0.01.
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
    box->setMargin(std::min(DefaultBoxMargin, 0.5f * half[half.minAxis()]));
    return box;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& desc) {
    switch (desc.shape) {
        case ColliderDesc::Shape::Box:
            return MakeBox(desc.size * 0.5f);
        case ColliderDesc::Shape::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ColliderDesc::Shape::Capsule: {
            // Bullet's capsule height spans only the cap centres: height 2 and radius 0.5 give 1.
            // A height below the diameter gives 0, leaving a sphere.
            const float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
            switch (desc.axis) {
                case ColliderDesc::Axis::X:
                    return std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
                case ColliderDesc::Axis::Y:
                    return std::make_unique<btCapsuleShape>(desc.radius, cylinder);
                case ColliderDesc::Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
            }
        }
    }
    return nullptr;
}

float Volume(const ColliderDesc& desc) {
    const float sphere = 4.0f / 3.0f * Pi * desc.radius * desc.radius * desc.radius;
    switch (desc.shape) {
        case ColliderDesc::Shape::Box:
            // Uses the raw size without MakeBox's minimum, so a flat box has zero volume.
            return desc.size.x * desc.size.y * desc.size.z;
        case ColliderDesc::Shape::Sphere:
            return sphere;
        case ColliderDesc::Shape::Capsule:
            return sphere +
                   Pi * desc.radius * desc.radius * std::max(0.0f, desc.height - 2 * desc.radius);
    }
    return 0;
}

btTransform ShapeTransform(const ColliderDesc& desc) {
    // The centre offset applies first, in collider axes, so the pose rotates it too; swapping the
    // factors would leave it unrotated.
    return ToBullet(desc.pose) * btTransform(btQuaternion::getIdentity(), ToBullet(desc.center));
}

// Distance from point to the collider's surface, 0 inside; shapeWorld is ShapeTransform in world.
float DistanceTo(const ColliderDesc& desc, const btTransform& shapeWorld, const btVector3& point) {
    // invXform inverts the rotation by transposing it, so shapeWorld must carry no scale.
    const btVector3 local = shapeWorld.invXform(point);
    switch (desc.shape) {
        case ColliderDesc::Shape::Box: {
            const btVector3 half = ToBullet(desc.size * 0.5f);
            btVector3 clamped = local;
            for (int i = 0; i < 3; ++i) clamped[i] = std::clamp(clamped[i], -half[i], half[i]);
            return (local - clamped).length();
        }
        case ColliderDesc::Shape::Sphere:
            return std::max(0.0f, local.length() - desc.radius);
        case ColliderDesc::Shape::Capsule: {
            // Used as a vector index, so the enumerators must number X, Y, Z as 0, 1, 2.
            const int axis = static_cast<int>(desc.axis);
            const float halfSegment = std::max(0.0f, desc.height * 0.5f - desc.radius);
            btVector3 onSegment(0, 0, 0);
            onSegment[axis] = std::clamp(local[axis], -halfSegment, halfSegment);
            return std::max(0.0f, (local - onSegment).length() - desc.radius);
        }
    }
    return 0;
}

}  // namespace nw::physics_detail
