/*
 * Keeps a scene's entities in two lists: entities_ owns them, while roots_ holds plain pointers
 * that lookups by name and path start from. Creation enters an entity in both. Release takes it
 * out of both and hands ownership to the caller, whereas Adopt takes over ownership alone and
 * leaves roots_ as it is.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Entity.h"

namespace nw {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first is not needed: entities hold no owning links to each other.
    roots_.clear();
    entities_.clear();
}

Entity& Scene::CreateEntity(const std::string& name, Entity* parent) {
    auto entity = std::make_unique<Entity>(name, *this);
    Entity& ref = *entity;
    entities_.push_back(std::move(entity));
    roots_.push_back(&ref);
    if (parent) ref.GetTransform().SetParent(&parent->GetTransform(), false);
    return ref;
}

Entity* Scene::FindRoot(const std::string& name) const {
    for (Entity* e : roots_) {
        // Skipping a root under destruction lets a later root of the same name be found.
        if (e->GetName() == name && !e->IsDestroying()) return e;
    }
    return nullptr;
}

Entity* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    Entity* root = FindRoot(path.substr(0, slash));
    // For "A/B/C" the root is "A" and its transform searches for "B/C".
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? &t->GetEntity() : nullptr;
}

void Scene::Adopt(std::unique_ptr<Entity> entity) {
    entities_.push_back(std::move(entity));
}

std::unique_ptr<Entity> Scene::Release(Entity& entity) {
    auto it = std::find_if(entities_.begin(), entities_.end(),
                           [&](const std::unique_ptr<Entity>& e) { return e.get() == &entity; });
    if (it == entities_.end()) return nullptr;
    std::unique_ptr<Entity> out = std::move(*it);
    entities_.erase(it);
    std::erase(roots_, &entity);
    return out;
}

}  // namespace nw
