#pragma once
// The window's entity inspector (F2): a panel with the entity tree of the active scene (and of
// the entities kept across scenes), and one with the selected entity's transform and the
// fields of each of its components, read through the type registry. A click on a tree row
// selects that entity; a click in the world selects the entity whose mesh it hits first.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Ray.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class Entity;
class Scene;
struct DebugDrawing;

class EntityInspector {
public:
    // Selects entity (null clears the selection).
    void Select(Entity* entity);
    // Selects the entity at path ("Level/Guard") as soon as a scene drawn has it, and again
    // whenever the selection is gone while that path exists (after a scene is reloaded).
    void SelectPath(const std::string& path);
    // The selected entity, or nullptr.
    Entity* GetSelected() const;

    // Lays the two panels out for a width x height screen into out (the selected entity's
    // mesh outlined in the world too) and keeps the tree rows for Click. persistent may be
    // null.
    void Draw(const Scene& scene, const Scene* persistent, DebugDrawing& out, int width,
              int height);
    // A press at point (screen pixels, y up): on a tree row of the last Draw it selects that
    // row's entity; on the fields panel it turns to their next page (after the last, back to
    // the first); in the world it selects what Pick finds along the main camera's ray (or
    // clears the selection).
    void Click(const Vector2& point);

    // The lines of the fields panel for entity: its path, layer and tag, its transform, then
    // each component's type name followed by "  field: value" for each registered field.
    static std::vector<std::string> Describe(const Entity& entity);
    // The active entity whose drawn mesh's box ray enters first (sight cones are looked
    // through), or nullptr.
    static Entity* Pick(const Ray& ray);

private:
    struct Row {
        Rect2D rect;
        Ref<Entity> entity;
    };
    void AddTreeRows(Entity& entity, int depth, std::vector<std::pair<Entity*, int>>& rows) const;

    Ref<Entity> selected_;
    std::string selectedPath_;
    std::vector<Row> rows_;
    Rect2D treePanel_;
    Rect2D fieldsPanel_;
    // The first line of the fields shown, the lines a page holds and the lines there are.
    std::size_t fieldsFirst_ = 0;
    std::size_t fieldsPage_ = 1;
    std::size_t fieldsCount_ = 0;
};

}  // namespace nw
