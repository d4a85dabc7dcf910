/*
 * Keeps a registry of enabled canvases and works out the scale, placement and layer order of each
 * from the screen size and its fields. OnEnable registers a canvas and places it through Refresh;
 * the static queries then filter that registry. Scale and nesting are cached because they are
 * asked for often: the scale is keyed by its inputs, the nesting by the scene structure version.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"

namespace nw {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
}  // namespace

float Canvas::GetScaleFactor() const {
    const ScaleInputs inputs{Screen::GetWidth(), Screen::GetHeight(), scaleMode,
                             scaleFactor,        referenceResolution, matchWidthOrHeight};
    // The cached scale starts at 0 and a computed one is above 0, so the first call always
    // computes. Comparing the inputs also catches fields written directly, without a setter.
    if (scale_ > 0 && inputs == scaleInputs_) return scale_;
    scaleInputs_ = inputs;
    scale_ = ComputeScaleFactor();
    return scale_;
}

float Canvas::ComputeScaleFactor() const {
    float s = scaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
        // Blending in log space keeps the result symmetric: a screen twice as wide and half
        // as tall gives 1 at an even match.
        const float w = std::log2(static_cast<float>(Screen::GetWidth()) / referenceResolution.x);
        const float h = std::log2(static_cast<float>(Screen::GetHeight()) / referenceResolution.y);
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // With a 1080x1920 reference on a 2160x1920 screen, w is 1 and h is 0; a match of 0.5
        // gives 2^0.5, about 1.41.
        s = std::exp2(w + (h - w) * m);
    }
    // Falls back to 1 for a factor of 0 or below and for a zero-sized screen, whose logarithm is
    // infinite. GetSize can therefore divide by the result.
    return std::isfinite(s) && s > 0 ? s : 1;
}

Vector2 Canvas::GetSize() const {
    return Vector2(static_cast<float>(Screen::GetWidth()),
                   static_cast<float>(Screen::GetHeight())) /
           GetScaleFactor();
}

Rect2D Canvas::GetScreenRect() const {
    return {0, 0, static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
}

void Canvas::SetScaleMode(CanvasScaleMode mode) {
    scaleMode = mode;
    Refresh();
}

void Canvas::SetScaleFactor(float factor) {
    scaleFactor = factor;
    Refresh();
}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
    referenceResolution = resolution;
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight = match;
    Refresh();
}

bool Canvas::IsNested() const {
    // Which entities carry a canvas changes only with the scenes' structure.
    if (nestedVersion_ != Entity::GetStructureVersion()) {
        nestedVersion_ = Entity::GetStructureVersion();
        // The search starts at the parent because FindFor also looks at the entity it is given,
        // and would find this canvas itself.
        const Entity* parent = GetEntity().GetParent();
        nested_ = parent && FindFor(*parent);
    }
    return nested_;
}

bool Canvas::IsSortingRoot() const {
    return overrideSorting || !IsNested();
}

std::vector<Canvas*> Canvas::GetSortedLayers() {
    std::vector<Canvas*> out;
    for (Canvas* c : GetActiveCanvases()) {
        if (c->IsSortingRoot()) out.push_back(c);
    }
    // The sort must be stable: canvases with equal orders keep their registry order, which is the
    // order they were enabled in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

bool Canvas::StartsOwnLayer(const Entity& entity) {
    for (const Canvas* c : entity.GetComponents<Canvas>()) {
        if (c->IsEnabled() && c->overrideSorting && c->IsNested()) return true;
    }
    return false;
}

namespace {
Vector3 ScreenCentre() {
    return Vector3(Screen::GetWidth() * 0.5f, Screen::GetHeight() * 0.5f, 0.0f);
}
}  // namespace

void Canvas::Refresh() {
    if (IsNested()) return;
    Transform& t = GetTransform();
    const float s = GetScaleFactor();
    const Vector3 centre = ScreenCentre();
    // Writes the transform only on a real difference, so a repeated Refresh leaves it untouched.
    // IsPlaced makes the same exact comparisons and has to change together with this.
    if (t.GetPosition() != centre) t.SetPosition(centre);
    if (t.GetLocalScale() != Vector3(s, s, 1)) t.SetLocalScale(Vector3(s, s, 1));
}

bool Canvas::IsPlaced() const {
    if (IsNested()) return true;
    const Transform& t = GetTransform();
    const float s = GetScaleFactor();
    return t.GetPosition() == ScreenCentre() && t.GetLocalScale() == Vector3(s, s, 1);
}

std::vector<Canvas*> Canvas::GetActiveCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : Registry()) {
        // A Ref can outlive its canvas and then tests false, so it is checked before use.
        if (c && c->IsActiveAndEnabled()) out.push_back(c.Get());
    }
    return out;
}

Canvas* Canvas::FindFor(const Entity& entity) {
    return entity.GetComponentInParent<Canvas>();
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    ++activeVersion_;
    // Drops entries whose canvas is gone; the new one goes to the end, so a canvas that is
    // disabled and enabled again moves behind its equals.
    std::erase_if(reg, [](const Ref<Canvas>& c) { return !c; });
    reg.push_back(Ref<Canvas>(this));
    Refresh();
}

void Canvas::OnDisable() {
    ++activeVersion_;
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

}  // namespace nw
