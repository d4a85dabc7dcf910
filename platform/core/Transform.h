#pragma once
// Placement of an entity: local position, rotation and scale relative to its parent, with
// the world values derived and cached. Every entity has exactly one Transform.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace nw {

class Entity;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(Entity& owner) : entity_(owner) {}

    Entity& GetEntity() const { return entity_; }
    // Parent transform, or nullptr for a root.
    Transform* GetParent() const { return parent_; }
    // Children in sibling order.
    const std::vector<Transform*>& GetChildren() const { return children_; }
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Descendant by a "/"-separated path of names, or nullptr.
    Transform* Find(const std::string& path) const;
    // True when this is other or lies below it.
    bool IsChildOf(const Transform& other) const;

    const Vector3& GetLocalPosition() const { return localPosition_; }
    const Quaternion& GetLocalRotation() const { return localRotation_; }
    const Vector3& GetLocalScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 GetLocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    // World scale as seen through the parents (exact for unrotated or uniform scales).
    Vector3 GetLossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    Vector3 GetEulerAngles() const { return ToEulerDegrees(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 GetForward() const { return GetRotation() * Vector3(0, 0, 1); }
    Vector3 GetRight() const { return GetRotation() * Vector3(1, 0, 0); }
    Vector3 GetUp() const { return GetRotation() * Vector3(0, 1, 0); }
    // Turns so that +Z points along forward.
    void SetForward(const Vector3& forward) { SetRotation(LookRotation(forward)); }

    // Turns +Z toward a world point, keeping +Y as close to worldUp as possible.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));
    // Rotates by Euler degrees about the local (Self) or world axes.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vector3& delta, Space space = Space::Self);

    // Local-to-world matrix (cached).
    const Matrix4& GetLocalToWorld() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return GetRotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // Reparents; with worldPositionStays the world placement is kept, otherwise the local
    // values are kept. Refuses (returns false) a parent that lies below this transform.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;

    // A watched transform counts every change of its local position, rotation or scale in
    // one shared counter, so a pass that depends on a set of transforms (the UI layout) can
    // tell that none of them moved since it last ran. Off until set; it stays set.
    void SetWatched(bool watched) { watched_ = watched; }
    bool IsWatched() const { return watched_; }
    // Changes of watched transforms so far.
    static std::uint64_t GetWatchedChangeCount() { return watchedChanges_; }

private:
    friend class Entity;
    friend class Engine;
    void MarkDirty();
    void Recompute() const;
    void NoteChange() {
        if (watched_) ++watchedChanges_;
    }
    static inline std::uint64_t watchedChanges_ = 0;

    Entity& entity_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    bool watched_ = false;
    mutable bool dirty_ = true;
    mutable Matrix4 world_{1};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
};

}  // namespace nw
