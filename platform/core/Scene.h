#pragma once
// A scene: a named set of entities loaded from the build list. The engine also keeps one
// scene-like set for persistent entities that survive scene loads.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Entity.h"

namespace nw {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name_; }
    // Index in the build list; -1 for the persistent set and scenes made in code.
    int GetBuildIndex() const { return buildIndex_; }
    bool IsPersistent() const { return persistent_; }

    // Creates a root entity owned by this scene (or a child of parent).
    Entity& CreateEntity(const std::string& name, Entity* parent = nullptr);
    // Root entities in creation order (ownership stays with the scene).
    std::vector<Entity*>& GetRootEntities() { return roots_; }
    const std::vector<Entity*>& GetRootEntities() const { return roots_; }
    // Every entity owned by the scene.
    std::size_t GetEntityCount() const { return entities_.size(); }
    // First root whose name matches, or nullptr.
    Entity* FindRoot(const std::string& name) const;
    // Entity by "/"-separated path from a root, or nullptr.
    Entity* Find(const std::string& path) const;
    // The first active T in hierarchy order (roots in creation order, each searched like
    // Entity::GetComponentInChildren), or nullptr.
    template <class T>
    T* FindComponent() const {
        for (Entity* root : roots_) {
            if (T* found = root->GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }
    // Every active T in the scene, in the same order.
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (Entity* root : roots_) {
            for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
        }
        return out;
    }

private:
    friend class Entity;
    friend class Engine;
    friend class SceneManager;
    void Adopt(std::unique_ptr<Entity> entity);
    std::unique_ptr<Entity> Release(Entity& entity);

    std::string name_;
    int buildIndex_;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_;
};

}  // namespace nw
