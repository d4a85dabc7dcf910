#pragma once
// Internal to platform/physics: conversions between engine and Bullet math types.
// Included only by .cpp files of this folder.

#include <btBulletDynamicsCommon.h>

#include "platform/base/Math.h"
#include "platform/physics/PhysicsPose.h"

namespace nw::bullet {

inline btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

// glm stores w first, Bullet last.
inline btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBullet(const PhysicsPose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

inline Vector3 ToEngine(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

inline Quaternion ToEngine(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

inline PhysicsPose ToEngine(const btTransform& t) {
    return PhysicsPose{ToEngine(t.getOrigin()), ToEngine(t.getRotation())};
}

}  // namespace nw::bullet
