#pragma once
// An entity: a named object in a scene with a tag, a layer, an active flag, a Transform and
// the components attached to it. The scene owns its entities; an entity owns its components.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/FramePhases.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace nw {

class Component;
class Scene;
class TypeInfo;

class Entity final : public Object {
public:
    // Use Scene::CreateEntity or Entity::Create; the scene takes ownership.
    Entity(std::string name, Scene& scene);
    ~Entity() override;

    // Creates an entity in the active scene (or under parent, in parent's scene).
    static Entity& Create(const std::string& name, Entity* parent = nullptr);

    // Grows whenever the shape of the scenes changes: an entity is reparented or goes away,
    // a component is added or marked for removal. Caches of who is below whom, or of which
    // component an entity has, are valid while it stays the same.
    static std::uint64_t GetStructureVersion() { return structureVersion_; }
    static void NoteStructureChange() { ++structureVersion_; }
    // Counts every change of an entity's own active flag; with the structure version it tells
    // whether a search that skips inactive entities would still find the same.
    static std::uint64_t GetActivationVersion() { return activationVersion_; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string GetObjectName() const override { return name_; }
    // "/"-separated names from the root, e.g. "Level/Guards/Guard 1".
    std::string GetPath() const;
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Physics layer 0..31 (other values are clamped).
    int GetLayer() const { return layer_; }
    void SetLayer(int layer);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Entity* GetParent() const {
        Transform* p = transform_.GetParent();
        return p ? &p->GetEntity() : nullptr;
    }
    Scene& GetScene() const { return *scene_; }

    // The entity's own active flag.
    bool IsActiveSelf() const { return activeSelf_; }
    // Active itself and through every parent.
    bool IsActiveInHierarchy() const {
        for (const Entity* e = this; e; e = e->GetParent()) {
            if (!e->activeSelf_) return false;
        }
        return true;
    }
    // Activates or deactivates; components are enabled/disabled (Awake on first activation).
    void SetActive(bool active);
    // True once Destroy was called on it or a parent (it goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    // Adds a component of type T; Awake and OnEnable run at once when the entity is active.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        c->framePhases_ = FramePhasesOf<T>();
        Attach(std::move(c), true);
        return raw;
    }
    // Adds a component made by the registry's factory of type; nullptr if type is no component.
    Component* AddComponent(const TypeInfo& type);
    // First component that is a T (a subclass counts), or nullptr. The answer is remembered
    // per type until the scenes' structure changes (a component attached or going away
    // counts), so a lookup repeated every frame is not a walk of failed casts.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        if (lookupsVersion_ != structureVersion_) {
            lookups_.clear();
            lookupsVersion_ = structureVersion_;
        }
        for (const Lookup& l : lookups_) {
            if (l.type == type) return static_cast<T*>(l.component);
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingRemoval(*c)) {
                found = t;
                break;
            }
        }
        lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingRemoval(*c)) out.push_back(t);
        }
        return out;
    }
    // Searches this entity, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.GetChildren()) {
            if (T* t = child->GetEntity().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Searches this entity, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->GetParent()) {
            if (T* t = e->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // First component whose registered type is type or derives from it.
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components_; }

    // Adopts a component built elsewhere (level loader, clone). With wake the component is
    // woken at once when the entity is active; otherwise the caller wakes it later.
    Component* Attach(std::unique_ptr<Component> component, bool wake);

private:
    static inline std::uint64_t structureVersion_ = 1;
    static inline std::uint64_t activationVersion_ = 1;
    friend class Scene;
    friend class Component;
    friend class Engine;
    friend class Transform;
    // Keeps the scene's root list, ownership and activity in step with a new parent.
    void OnParentChanged();
    // Runs Awake/OnEnable/OnDisable as the activity of this subtree requires.
    void RefreshTree();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.GetChildren()) {
            child->GetEntity().CollectInChildren<T>(out, includeInactive);
        }
    }
    static bool IsPendingRemoval(const Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's remembered answers, valid while the structure version is lookupsVersion_.
    struct Lookup {
        const std::type_info* type;
        void* component;
    };
    mutable std::vector<Lookup> lookups_;
    mutable std::uint64_t lookupsVersion_ = 0;
};

}  // namespace nw
