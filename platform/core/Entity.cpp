#include "platform/core/Entity.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

Entity::Entity(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {
    SetTypeInfo(TypeRegistry::Get().Find<Entity>());
}

Entity::~Entity() = default;

Entity& Entity::Create(const std::string& name, Entity* parent) {
    Scene& scene = parent ? parent->GetScene() : Engine::Get().GetActiveScene();
    return scene.CreateEntity(name, parent);
}

std::string Entity::GetPath() const {
    // Names from here up, joined once from the root down: prepending each parent to one string
    // would copy the whole path per level, and a loader asking every entity for its path would
    // pay the cube of the depth.
    std::vector<const std::string*> names;
    std::size_t size = 0;
    for (const Transform* t = &transform_; t; t = t->GetParent()) {
        names.push_back(&t->GetEntity().GetName());
        size += names.back()->size() + 1;
    }
    std::string path;
    path.reserve(size);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

void Entity::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++activationVersion_;
    RefreshTree();
}

void Entity::RefreshTree() {
    // Copies guard against call-backs that add components or reparent children.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    SlotPtr self = GetSlot();
    for (Component* c : comps) {
        if (!self.Get()) return;
        if (!c->destroying_ && !c->wakePending_) c->SetActiveState(c->IsActiveAndEnabled());
    }
    std::vector<Transform*> children = transform_.GetChildren();
    for (Transform* child : children) {
        if (!self.Get()) return;
        child->GetEntity().RefreshTree();
    }
}

void Entity::OnParentChanged() {
    Entity* parent = GetParent();
    Scene& target = parent ? parent->GetScene() : *scene_;
    if (&target != scene_) {
        // Ownership follows the root: the subtree moves to the new parent's scene.
        std::vector<Entity*> subtree{this};
        for (std::size_t i = 0; i < subtree.size(); ++i) {
            for (Transform* c : subtree[i]->transform_.GetChildren())
                subtree.push_back(&c->GetEntity());
        }
        Scene& old = *scene_;
        for (Entity* e : subtree) {
            target.Adopt(old.Release(*e));
            e->scene_ = &target;
        }
    }
    auto& roots = scene_->roots_;
    std::erase(roots, this);
    if (!parent) roots.push_back(this);
    RefreshTree();
}

Component* Entity::Attach(std::unique_ptr<Component> component, bool wake) {
    Component* raw = component.get();
    raw->entity_ = this;
    const TypeInfo* exact = TypeRegistry::Get().Find(typeid(*raw));
    if (!raw->GetTypeInfo()) raw->SetTypeInfo(exact);
    // The registration of the object's own type knows its call-backs; an unregistered type
    // keeps what AddComponent<T> found, or all of them.
    if (exact && exact->IsComponent()) raw->framePhases_ = exact->GetFramePhases();
    components_.push_back(std::move(component));
    NoteStructureChange();
    if (Engine* engine = Engine::TryGet()) engine->RegisterComponent(*raw);
    raw->registered_ = true;
    raw->wakePending_ = !wake;
    if (destroying_) raw->destroying_ = true;
    if (wake) raw->SetActiveState(raw->IsActiveAndEnabled());
    return raw;
}

Component* Entity::AddComponent(const TypeInfo& type) {
    if (!type.IsComponent() || !type.CanCreate()) return nullptr;
    std::unique_ptr<Object> obj = type.Create();
    obj->SetTypeInfo(&type);
    std::unique_ptr<Component> c(static_cast<Component*>(obj.release()));
    return Attach(std::move(c), true);
}

Component* Entity::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        const TypeInfo* t = c->GetTypeInfo();
        if (t && t->IsA(type)) return c.get();
    }
    return nullptr;
}

bool Entity::IsPendingRemoval(const Component& c) {
    return c.destroying_;
}

}  // namespace nw
