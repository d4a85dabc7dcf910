#pragma once
// Keeps the HUD band from hiding the level's watchers: a HUD element that a guard, camera or
// turret stands under on screen fades out (its show/hide element hides) until the watcher
// has moved on, so a guard walking toward the player is never behind the level label or the
// coin bar.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class Enemy;
class Entity;
class UIElement;
class UIRect;

class HudClearance : public Component {
public:
    // The elements that step aside; each one's rect is the UIRect on its entity.
    std::vector<Ref<UIElement>> elements;
    // Screen pixels around a watcher's figure that still count as under an element.
    float margin = 12;
    // Height of a watcher's figure above its position, world units (feet to head).
    float figureHeight = 2.2f;

    // True when a figure standing at feet (world) shows on screen inside rect, grown by
    // margin. A point behind the camera is never under anything.
    bool IsUnder(const UIRect& rect, const Vector3& feet) const;

    // Gathers the scene's guards, cameras and turrets.
    void Start() override;
    // Hides the elements with a live watcher under them and shows the others.
    void LateUpdate() override;

private:
    // A figure's extent on screen, margin included; absent behind the camera.
    struct Figure {
        float left, right, bottom, top;
    };
    // Where a figure standing at feet shows on screen, or false behind the camera.
    bool GetFigure(const Camera::ScreenProjection& camera, const Vector3& feet,
                   Figure& figure) const;
    static bool Overlaps(const Figure& figure, const Rect2D& area);

    // A watcher, and the guard on its entity (found once: a fallen guard watches nothing).
    struct Watcher {
        Ref<Entity> entity;
        Ref<Enemy> guard;
    };
    std::vector<Watcher> watchers_;
    std::vector<Figure> figures_;  // scratch: the live watchers' figures this frame
    // Each element's UIRect as found at the scenes' structure version rectsVersion_.
    struct ElementRect {
        Ref<UIElement> element;
        Ref<UIRect> rect;
    };
    std::vector<ElementRect> rects_;
    std::uint64_t rectsVersion_ = 0;
};

}  // namespace nw
