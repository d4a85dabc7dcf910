/*
 * Keeps the transform tree and derives world placement from local values on demand. Setters store
 * only local values and mark the subtree dirty; the world getters call Recompute, which first
 * brings the ancestors up to date through the parent's own getters. World setters convert their
 * input into the parent's space and go through the local setters, so change counting and dirty
 * marking happen in one place. The rule that holds this together is that everything below a dirty
 * transform is dirty too.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"

namespace nw {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Matches one name per level: "a/b" looks for child "a", then for "b" among its children. The
// first sibling with the name is taken and later ones of the same name are not tried. An empty
// part, as in "" or "a/", looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->entity_.GetName() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which SetParent relies on to refuse itself as parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::MarkDirty() {
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Recompute() const {
    // Applied right to left: scale, then rotation, then translation, so the local position is not
    // affected by the local scale or rotation.
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    if (parent_) {
        world_ = parent_->GetLocalToWorld() * local;
        // Rotation is chained apart from the matrix so that scale never mixes into it; normalizing
        // stops rounding errors from building up down the tree.
        worldRotation_ = glm::normalize(parent_->GetRotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4& Transform::GetLocalToWorld() const {
    if (dirty_) Recompute();
    return world_;
}

// Setting the bits a transform already holds changes nothing below it, so its subtree keeps
// its world matrices.
void Transform::SetLocalPosition(const Vector3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    NoteChange();
    dirty_ = false;  // force propagation even if this node was already dirty
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, so a scaled copy of the current rotation does not normally
    // count as a change.
    const Quaternion n = glm::normalize(q);
    if (SameBits(localRotation_, n)) return;
    localRotation_ = n;
    NoteChange();
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    NoteChange();
    dirty_ = false;
    MarkDirty();
}

Vector3 Transform::GetPosition() const {
    return Vector3(GetLocalToWorld()[3]);
}

Quaternion Transform::GetRotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

Vector3 Transform::GetLossyScale() const {
    Vector3 s = localScale_;
    // Multiplies scales per axis and ignores rotations: local scale 2 under a parent of scale 3
    // gives 6.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& world) {
    if (parent_) {
        // With an unrotated parent at x = 5 and scale 2, world x = 9 becomes local x = (9 - 5) / 2
        // = 2.
        SetLocalPosition(Vector3(glm::inverse(parent_->GetLocalToWorld()) * Vector4(world, 1)));
    } else {
        SetLocalPosition(world);
    }
}

void Transform::SetRotation(const Quaternion& world) {
    if (parent_) {
        SetLocalRotation(glm::inverse(parent_->GetRotation()) * world);
    } else {
        SetLocalRotation(world);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - GetPosition();
    // Too short a direction has no usable heading, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.GetPosition(), worldUp);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = EulerDegrees(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world axes.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * GetRotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * GetRotation());
    }
}

void Transform::Translate(const Vector3& delta, Space space) {
    // Self turns delta by the rotation but does not scale it, so (0, 0, 2) moves two world units
    // forward at any scale.
    Vector3 d = space == Space::Self ? GetRotation() * delta : delta;
    SetPosition(GetPosition() + d);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(GetLocalToWorld() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(GetLocalToWorld()) * Vector4(world, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    // Undoes only the rotation, so unlike InverseTransformPoint the length is kept and position
    // plays no part.
    return glm::inverse(GetRotation()) * world;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent && parent->IsChildOf(*this)) return false;
    // The world values must be read while the old parent is still linked; afterwards they would
    // have to be derived from the new one.
    Vector3 wp = GetPosition();
    Quaternion wr = GetRotation();
    Vector3 ws = GetLossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Entity::NoteStructureChange();
    // At this call the new parent is linked, but the local values are still the old ones.
    entity_.OnParentChanged();
    if (worldPositionStays) {
        SetRotation(wr);
        SetPosition(wp);
        // World scale 2 under a parent of scale 4 gives local 0.5. An axis where the parent's
        // scale is 0 cannot be divided and takes the old world scale as its local one.
        Vector3 ps = parent_ ? parent_->GetLossyScale() : Vector3(1);
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        // The local values are unchanged, but the world values now depend on another parent, so
        // the whole subtree has to be derived again.
        dirty_ = false;
        MarkDirty();
    }
    return true;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace nw
