/*
 * Compares screen rectangles each frame: a watcher is projected from feet to head into a Figure,
 * and an element whose UIRect meets one of the Figures is hidden, otherwise shown. Start collects
 * the watchers once, so one spawned later is not considered, while LateUpdate tests each frame
 * whether they still exist, are active and are alive. GetFigure and Overlaps hold the geometry,
 * which LateUpdate shares with the single-point query IsUnder.
 */
#include "game/shell/HudClearance.h"

#include <algorithm>

#include "game/guards/Enemy.h"
#include "game/guards/Turret.h"
#include "game/hacking/FootageCamera.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

bool HudClearance::GetFigure(const Camera::ScreenProjection& camera, const Vector3& feet,
                             Figure& figure) const {
    const Vector3 low = camera.Project(feet);
    const Vector3 high = camera.Project(feet + Vector3(0, figureHeight, 0));
    // Both ends must lie in front of the camera; with one end behind it, the projected x and y
    // would not bound the figure.
    if (low.z <= 0 || high.z <= 0) return false;
    // Sorted with min and max because a tilted view can put the head left of the feet or below
    // them. With feet at x 300, head at 310 and margin 12, the figure spans 288 to 322.
    figure.left = std::min(low.x, high.x) - margin;
    figure.right = std::max(low.x, high.x) + margin;
    figure.bottom = std::min(low.y, high.y) - margin;
    figure.top = std::max(low.y, high.y) + margin;
    return true;
}

bool HudClearance::Overlaps(const Figure& figure, const Rect2D& area) {
    // Touching edges count as overlap: a figure whose right edge is 100 meets an area that starts
    // at 100.
    return figure.right >= area.x && figure.left <= area.x + area.width && figure.top >= area.y &&
           figure.bottom <= area.y + area.height;
}

bool HudClearance::IsUnder(const UIRect& rect, const Vector3& feet) const {
    const Camera* camera = Camera::GetMain();
    Figure figure;
    return camera && GetFigure(camera->GetScreenProjection(), feet, figure) &&
           Overlaps(figure, rect.GetScreenRect());
}

void HudClearance::Start() {
    Scene& scene = GetEntity().GetScene();
    for (Entity* root : scene.GetRootEntities()) {
        for (Enemy* e : root->GetComponentsInChildren<Enemy>(true)) {
            watchers_.push_back({&e->GetEntity(), e});
        }
        for (FootageCamera* c : root->GetComponentsInChildren<FootageCamera>(true)) {
            // The guard is null unless the same entity also has an Enemy. An entity with both is
            // listed twice; the repeat adds an equal figure and leaves the outcome unchanged.
            watchers_.push_back({&c->GetEntity(), c->GetEntity().GetComponent<Enemy>()});
        }
        for (Turret* t : root->GetComponentsInChildren<Turret>(true)) {
            watchers_.push_back({&t->GetEntity(), t->GetEntity().GetComponent<Enemy>()});
        }
    }
}

void HudClearance::LateUpdate() {
    // The live watchers' figures on screen, worked out once for all the elements.
    bool measured = false;
    // Which UIRect an element's entity has changes only with the scenes' structure.
    if (rectsVersion_ != Entity::GetStructureVersion() || rects_.size() != elements.size()) {
        rects_.assign(elements.size(), {});
        rectsVersion_ = Entity::GetStructureVersion();
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        UIElement* element = elements[i].Get();
        if (!element) continue;
        ElementRect& cached = rects_[i];
        // Catches a different element put in the same slot, which neither the version nor the size
        // reveals. A missing UIRect is remembered too, so the lookup is not repeated each frame.
        if (!(cached.element == elements[i])) {
            cached.element = elements[i];
            cached.rect = element->GetEntity().GetComponent<UIRect>();
        }
        const UIRect* rect = cached.rect.Get();
        if (!rect) continue;
        // Waits for the first element that has a rect, so a frame without one projects nothing.
        // With no main camera the list stays empty and the elements count as uncovered.
        if (!measured) {
            measured = true;
            figures_.clear();
            const Camera* camera = Camera::GetMain();
            if (camera) {
                const Camera::ScreenProjection projection = camera->GetScreenProjection();
                for (const Watcher& watcher : watchers_) {
                    const Entity* e = watcher.entity.Get();
                    if (!e || !e->IsActiveInHierarchy()) continue;
                    // A fallen guard watches nothing.
                    if (const Enemy* guard = watcher.guard.Get(); guard && guard->IsDead()) {
                        continue;
                    }
                    Figure figure;
                    if (GetFigure(projection, e->GetTransform().GetPosition(), figure)) {
                        figures_.push_back(figure);
                    }
                }
            }
        }
        const Rect2D area = rect->GetScreenRect();
        const bool covered = std::any_of(figures_.begin(), figures_.end(),
                                         [&area](const Figure& f) { return Overlaps(f, area); });
        // Show and Hide leave an element already going that way alone.
        if (covered == element->IsVisible()) {
            // The two flags are equal just when a change is due: covered and visible hides,
            // uncovered and hidden shows.
            if (covered) {
                element->Hide();
            } else {
                element->Show();
            }
        }
    }
}

}  // namespace nw
