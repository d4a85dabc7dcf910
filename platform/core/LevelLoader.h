#pragma once
// Builds entities from level data: whole scenes, entity templates (with overrides) and
// clones of live entities. Loading is two-phase: every entity, component and field is set
// first, then references are resolved; only then are components woken.

#include <string>
#include <vector>

namespace nw {

class Component;
class DataNode;
class Entity;
class EntityTemplate;
class Scene;

class LevelLoader {
public:
    // Limits on the entity trees that level data builds, so that a damaged file is refused
    // quickly instead of exhausting the stack or memory. Shipped levels stay far below them.
    // Deepest chain of entities (children and template roots count alike), from a scene root.
    static constexpr int kMaxEntityDepth = 64;
    // Deepest chain of templates instantiated inside each other.
    static constexpr int kMaxTemplateNesting = 16;
    // Most template instances one scene (or one Instantiate) may expand to, nested ones included.
    static constexpr int kMaxTemplateInstances = 4096;

    // Fills scene from a scene file's root node. On error nothing is woken, the created
    // entities are destroyed, and errors holds one line per problem (file and place).
    static bool LoadScene(const DataNode& root, const std::string& file, Scene& scene,
                          std::vector<std::string>& errors);
    // Instantiates a template under parent (or as a root of the active scene); Awake and
    // OnEnable run before it returns. Returns nullptr and logs on error.
    static Entity* Instantiate(const EntityTemplate& tmpl, Entity* parent = nullptr);
    // Deep copy of a live entity and its children through the registry: references inside
    // the copied tree point at the copy's own parts. Placed under parent (or beside the
    // original when parent is nullptr), then woken.
    static Entity* Clone(const Entity& original, Entity* parent = nullptr);
    static Entity* Clone(const Entity& original, Entity* parent, bool keepParentOfOriginal);
    // Runs Awake/OnEnable for components attached by a loader, depth first.
    static void WakeTree(Entity& root);
    static void WakeComponent(Component& c);
};

// Shorthands for game code.
Entity* Instantiate(const EntityTemplate& tmpl, Entity* parent = nullptr);
Entity* Instantiate(const Entity& original, Entity* parent = nullptr);

}  // namespace nw
