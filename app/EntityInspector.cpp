/*
 * Lays out two panels, the entity tree in the upper half of the screen and the selection's fields
 * in the lower, and turns clicks into selections and page turns. Draw leaves the row rectangles,
 * panel rectangles and page size behind, and Click tests its point against those, so a click is
 * judged by the last layout drawn. The selection is held as a reference plus a path: once the
 * reference is empty, Draw looks the path up again. Describe and Pick are static and use no
 * inspector state.
 */
#include "app/EntityInspector.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "app/WireShapes.h"
#include "kit/utilities/FieldOfViewBase.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/FieldText.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/gfx/DebugDrawing.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace nw {

namespace {

constexpr Color kPanel{0.02f, 0.03f, 0.05f, 0.88f};
constexpr Color kSelectedRow{0.2f, 0.45f, 0.9f, 0.85f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDim{0.6f, 0.6f, 0.62f, 1.0f};
constexpr Color kHeading{1.0f, 0.85f, 0.35f, 1.0f};
constexpr Color kOutline{1.0f, 1.0f, 1.0f, 1.0f};

// Climbs from of towards its root looking for entity. A null of gives false, so without a
// selection no branch counts as open.
bool IsAncestorOrSelf(const Entity& entity, const Entity* of) {
    for (const Entity* e = of; e != nullptr; e = e->GetParent()) {
        if (e == &entity) return true;
    }
    return false;
}

bool Contains(const Rect2D& r, const Vector2& p) {
    // The far edges are excluded, so a point on the border of two stacked rows belongs to one of
    // them.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// Distance along ray to where it enters box, or a negative number when it misses.
float EnterDistance(const Ray& ray, const Vector3& min, const Vector3& max) {
    // Starting near at 0 makes a box behind the origin a miss and gives 0 when the ray starts
    // inside the box.
    float near = 0, far = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces would divide by almost zero. It stays between them
        // for its whole length or never gets there, so the origin alone decides.
        if (std::abs(ray.direction[a]) < 1e-8f) {
            if (ray.origin[a] < min[a] || ray.origin[a] > max[a]) return -1;
            continue;
        }
        float t0 = (min[a] - ray.origin[a]) / ray.direction[a];
        float t1 = (max[a] - ray.origin[a]) / ray.direction[a];
        // A negative direction meets the max face first: from 5 with direction -1, a box from 1 to
        // 2 gives 4 and 3, swapped to 3 and 4.
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        // The ray leaves one axis's span before it enters another's, so it is never within all
        // three at once.
        if (near > far) return -1;
    }
    return near;
}

}  // namespace

void EntityInspector::Select(Entity* entity) {
    // Selecting the same entity again keeps the page being read; another one starts at its first
    // line.
    if (!(selected_ == entity)) fieldsFirst_ = 0;
    selected_ = entity;
    // The path outlives the entity and lets Draw find its successor. Clearing it along with a null
    // selection keeps Draw from bringing the old one back.
    selectedPath_ = entity ? entity->GetPath() : std::string();
}

Entity* EntityInspector::GetSelected() const {
    return selected_.Get();
}

void EntityInspector::SelectPath(const std::string& path) {
    // Emptying the reference is what makes the next Draw look the path up; until then GetSelected
    // has nothing to return.
    selected_.Reset();
    fieldsFirst_ = 0;
    selectedPath_ = path;
}

std::vector<std::string> EntityInspector::Describe(const Entity& entity) {
    std::vector<std::string> lines;
    const Transform& t = entity.GetTransform();
    lines.push_back(fmt::format("{}  (layer {}, tag {}{})", entity.GetPath(), entity.GetLayer(),
                                entity.GetTag(), entity.IsActiveInHierarchy() ? "" : ", inactive"));
    // Headings start at the margin and fields with two spaces. Draw tells them apart by that
    // indent, so a new line has to follow it.
    lines.push_back("Transform");
    lines.push_back("  position: " + FormatFieldText(t.GetLocalPosition()));
    lines.push_back("  rotation: " + FormatFieldText(t.GetLocalRotation()));
    lines.push_back("  scale: " + FormatFieldText(t.GetLocalScale()));
    for (const auto& component : entity.GetAllComponents()) {
        const TypeInfo* type = component->GetTypeInfo();
        if (type == nullptr) continue;
        lines.push_back(type->GetName() + (component->IsEnabled() ? "" : " (disabled)"));
        // The bases' fields first, each read through its own part of the object.
        std::vector<const TypeInfo*> chain;
        // Collected from the component's own type up to its root base, then walked in reverse.
        for (const TypeInfo* b = type; b != nullptr; b = b->GetBase()) chain.push_back(b);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const void* part = (*it)->FromObject(component.get());
            for (const FieldInfo& field : (*it)->GetOwnFields()) {
                if (!field.CanFormat()) continue;
                // Events hold listeners, which level data lists but the field cannot show.
                if (field.DescribeType().rfind("event", 0) == 0) continue;
                lines.push_back("  " + field.name + ": " + field.Format(part));
            }
        }
    }
    return lines;
}

// Tests bounding boxes, not triangles, so a click just beside a mesh can still hit it. On equal
// distances the renderer listed first wins.
Entity* EntityInspector::Pick(const Ray& ray) {
    Entity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Renderer* renderer : RenderWorld::Get().GetRenderers()) {
        Entity& entity = renderer->GetEntity();
        if (!renderer->IsEnabled() || !entity.IsActiveInHierarchy()) continue;
        if (renderer->GetMesh() == nullptr || entity.GetComponent<FieldOfViewBase>()) continue;
        const Bounds bounds = renderer->GetBounds();
        const float d = EnterDistance(ray, bounds.GetMin(), bounds.GetMax());
        if (d >= 0 && d < bestDistance) {
            bestDistance = d;
            best = &entity;
        }
    }
    return best;
}

// Appends entity, then its open subtree depth first, so a parent's row precedes its children's.
// The selected entity counts as part of its own branch, so its direct children are listed too,
// themselves closed.
void EntityInspector::AddTreeRows(Entity& entity, int depth,
                                  std::vector<std::pair<Entity*, int>>& rows) const {
    rows.emplace_back(&entity, depth);
    // Only the branch that leads to the selection is open.
    if (!IsAncestorOrSelf(entity, selected_.Get())) return;
    for (const Transform* child : entity.GetTransform().GetChildren()) {
        AddTreeRows(child->GetEntity(), depth + 1, rows);
    }
}

void EntityInspector::Draw(const Scene& scene, const Scene* persistent, DebugDrawing& out,
                           int width, int height) {
    // Assigns the reference directly instead of calling Select, so the page shown survives a
    // reload. The active scene is searched before the persistent one.
    if (!selected_ && !selectedPath_.empty()) {
        Entity* found = scene.Find(selectedPath_);
        if (found == nullptr && persistent != nullptr) found = persistent->Find(selectedPath_);
        if (found != nullptr) selected_ = found;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Other sizes derive from the row height: a screen 960 high gives rows of 20, a font of 14.4
    // and a margin of 8.
    const float row = std::max(14.0f, h / 48.0f);
    const float font = row * 0.72f;
    const float margin = row * 0.4f;
    // With y up, the tree fills the upper half. At height 960 it spans 480 to 952 and the fields 8
    // to 472, a margin apart.
    const Rect2D tree{margin, h * 0.5f, w * 0.55f - margin * 1.5f, h * 0.5f - margin};
    const Rect2D fields{margin, margin, w - margin * 2, h * 0.5f - margin * 2};
    treePanel_ = tree;
    fieldsPanel_ = fields;
    out.boxes.push_back({tree, kPanel});
    out.boxes.push_back({fields, kPanel});

    // The tree: a title, then the rows that fit, scrolled so the selection shows.
    std::vector<std::pair<Entity*, int>> entries;
    for (Entity* root : scene.GetRootEntities()) AddTreeRows(*root, 0, entries);
    if (persistent != nullptr && !persistent->GetRootEntities().empty()) {
        // A row without an entity heads the entities kept across scene loads.
        entries.emplace_back(nullptr, 0);
        for (Entity* root : persistent->GetRootEntities()) AddTreeRows(*root, 0, entries);
    }
    float y = tree.y + tree.height - row;
    out.labels.push_back({Rect2D{tree.x + margin, y, tree.width - margin * 2, row},
                          fmt::format("Entities of {} (F2 hides)", scene.GetName()), font,
                          kHeading});
    // The title's row and a little padding are taken off first: a panel 472 high with rows of 20
    // fits 22. The floor of 1 keeps a tiny window from yielding zero or a negative number, which
    // must not be cast to an unsigned type.
    const auto fit = static_cast<std::size_t>(std::max(1.0f, (tree.height - row * 1.2f) / row));
    std::size_t first = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Puts the selection about halfway down: entry 30 with 22 rows starts at 19. Testing i
        // against fit / 2 first keeps the unsigned subtraction from wrapping.
        if (entries[i].first == selected_.Get() && i >= fit / 2) first = i - fit / 2;
    }
    // Stops the scroll where the last entry reaches the bottom: with 35 entries and 22 rows, a
    // start of 19 becomes 13.
    first = std::min(first, entries.size() > fit ? entries.size() - fit : 0);
    // Rebuilt on each Draw, so entries scrolled out of view cannot be clicked. The heading without
    // an entity gets no row here either.
    rows_.clear();
    for (std::size_t i = first; i < entries.size() && i < first + fit; ++i) {
        y -= row;
        auto [entity, depth] = entries[i];
        const Rect2D rect{tree.x, y, tree.width, row};
        if (entity == nullptr) {
            out.labels.push_back({Rect2D{tree.x + margin, y, tree.width - margin * 2, row},
                                  "Kept across scenes", font, kHeading});
            continue;
        }
        if (entity == selected_.Get()) out.boxes.push_back({rect, kSelectedRow});
        const bool open = IsAncestorOrSelf(*entity, selected_.Get());
        const bool hasChildren = entity->GetTransform().GetChildCount() > 0;
        std::string text =
            std::string(hasChildren ? (open ? "- " : "+ ") : "  ") + entity->GetName();
        const float indent = margin + static_cast<float>(depth) * row * 0.8f;
        out.labels.push_back({Rect2D{tree.x + indent, y, tree.width - indent - margin, row}, text,
                              font, entity->IsActiveInHierarchy() ? kText : kDim});
        rows_.push_back({rect, entity});
    }

    // The fields of the selection, as many lines as fit.
    y = fields.y + fields.height - row;
    Entity* selected = selected_.Get();
    if (selected == nullptr) {
        out.labels.push_back({Rect2D{fields.x + margin, y, fields.width - margin * 2, row},
                              "Click an entity in the world or the tree", font, kDim});
        return;
    }
    const std::vector<std::string> lines = Describe(*selected);
    // A page keeps its last line for "more" when the lines do not all fit.
    const auto lineFit =
        static_cast<std::size_t>(std::max(2.0f, (fields.height - row * 0.5f) / row));
    fieldsCount_ = lines.size();
    // With room for 22 lines, 50 lines make pages of 21: 1-21, 22-42 and 43-50. The minimum fit of
    // 2 leaves a page at least one line, so a click always advances.
    fieldsPage_ = lines.size() > lineFit ? lineFit - 1 : lineFit;
    // The selection may have fewer lines than at the last Draw, which can leave the start past the
    // end.
    if (fieldsFirst_ >= lines.size()) fieldsFirst_ = 0;
    const std::size_t end = std::min(lines.size(), fieldsFirst_ + fieldsPage_);
    for (std::size_t i = fieldsFirst_; i < end; ++i) {
        const bool heading = i == 0 || lines[i].rfind("  ", 0) != 0;
        out.labels.push_back({Rect2D{fields.x + margin, y, fields.width - margin * 2, row},
                              lines[i], font, heading ? kHeading : kText});
        y -= row;
    }
    if (lines.size() > lineFit) {
        const std::string more = end < lines.size()
                                     ? fmt::format("lines {}-{} of {}: click here for more",
                                                   fieldsFirst_ + 1, end, lines.size())
                                     : fmt::format("lines {}-{} of {}: click here for the first",
                                                   fieldsFirst_ + 1, end, lines.size());
        out.labels.push_back(
            {Rect2D{fields.x + margin, fields.y + row * 0.25f, fields.width - margin * 2, row},
             more, font, kDim});
    }
    // And where it is in the world (sight cones left out: their fans cover the floor).
    for (const Renderer* renderer : selected->GetComponentsInChildren<Renderer>()) {
        if (renderer->GetMesh() == nullptr) continue;
        if (renderer->GetEntity().GetComponent<FieldOfViewBase>()) continue;
        const Bounds b = renderer->GetBounds();
        // The bounds go in under an identity matrix, so the outline is the same box that Pick
        // tests.
        AddBoxWire(out, Matrix4(1.0f), b.center, b.GetSize(), kOutline);
    }
}

// Rows are tried before the panels that contain them, and a point inside a panel never reaches the
// world behind it.
void EntityInspector::Click(const Vector2& point) {
    for (const Row& row : rows_) {
        if (Contains(row.rect, point)) {
            // The entity may have gone since the row was drawn; the click is then swallowed and
            // the selection stays.
            if (Entity* e = row.entity.Get()) Select(e);
            return;
        }
    }
    if (Contains(fieldsPanel_, point)) {
        fieldsFirst_ += fieldsPage_;
        // With 50 lines and pages of 21 the start goes 0, 21, 42, then 63, which wraps to 0.
        if (fieldsFirst_ >= fieldsCount_) fieldsFirst_ = 0;
        return;
    }
    if (Contains(treePanel_, point)) return;
    const Camera* camera = Camera::GetMain();
    // Without a main camera, or when the ray hits nothing, this selects null and so forgets the
    // path as well.
    Select(camera ? Pick(camera->ScreenPointToRay(point.x, point.y)) : nullptr);
}

}  // namespace nw
