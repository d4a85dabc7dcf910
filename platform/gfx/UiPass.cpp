#include "platform/gfx/UiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/gfx/ViewSetup.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {

// Labels this large (in canvas units) are headings, buttons and counters: bold reads better
// over the 3D view.
constexpr float kBoldFromFontSize = 48;

// How sprites without image data are drawn: round ones as discs, "rounded" as a rectangle
// with round corners, "vignette" darkening toward the edges; any other as the plain rectangle.
UiBatch::Fill GetSpriteFill(const std::string& sprite) {
    if (sprite == "circle" || sprite == "coin" || sprite == "disc") return UiBatch::Fill::Disc;
    if (sprite == "rounded") return UiBatch::Fill::Rounded;
    if (sprite == "vignette") return UiBatch::Fill::Vignette;
    return UiBatch::Fill::Solid;
}

// The alpha the show/hide elements on entity give its graphics and those below it.
float GetElementFade(const Entity& entity) {
    float fade = 1;
    for (const auto& component : entity.GetAllComponents()) {
        if (const auto* element = dynamic_cast<const UIElement*>(component.get())) {
            fade *= element->GetAlpha();
        }
    }
    return fade;
}

Color Multiply(const Color& a, const Color& b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

bool UiPass::Initialize(std::string& error) {
    if (!batch_.Initialize(error)) return false;
    return fonts_.LoadDefaultFaces(error);
}

void UiPass::Draw(int width, int height) {
    // The same order as the UI's hit test: root canvases and nested canvases that override
    // sorting, by sorting order, ties in the order they were enabled.
    canvases_ = Canvas::GetSortedLayers();
    if (canvases_.empty()) return;

    batch_.Begin(width, height);
    for (const Canvas* canvas : canvases_) {
        // Elements above a canvas (a nested one's parents) still fade it.
        float fade = 1;
        for (const Entity* e = canvas->GetEntity().GetParent(); e != nullptr; e = e->GetParent()) {
            fade *= GetElementFade(*e);
        }
        DrawEntity(canvas->GetEntity(), fade, true);
    }
    batch_.Flush();
}

void UiPass::DrawWorldLabels(const ViewSetup& view, int width, int height) {
    const std::vector<TextMesh*> labels = TextMesh::GetActiveTextMeshes();
    if (labels.empty()) return;
    batch_.Begin(width, height);
    for (const TextMesh* label : labels) DrawLabel(*label, view, width, height);
    batch_.Flush();
}

void UiPass::DrawLabel(const TextMesh& label, const ViewSetup& view, int width, int height) {
    if (label.GetText().empty() || !(label.GetCharacterSize() > 0)) return;
    const Vector4 clip = view.viewProjection * Vector4(label.GetTransform().GetPosition(), 1.0f);
    if (!(clip.w > 1e-4f)) return;  // behind the camera
    const Vector2 ndc = Vector2(clip) / clip.w;
    if (std::abs(ndc.x) > 1.5f || std::abs(ndc.y) > 1.5f) return;
    const Vector2 centre((ndc.x + 1) * 0.5f * width, (ndc.y + 1) * 0.5f * height);
    // projection[1][1] turns a height at depth w into clip units: 1/tan(fov/2) in perspective.
    const float unitsToPixels = view.projection[1][1] / clip.w * 0.5f * height;
    const float pixelHeight = label.GetCharacterSize() * unitsToPixels;
    if (!(pixelHeight >= 1.0f)) return;
    const FontAtlas* atlas = fonts_.GetAtlas(true, pixelHeight);
    if (atlas == nullptr) return;
    const float boxWidth =
        label.lineWidth > 0 ? label.lineWidth * unitsToPixels : static_cast<float>(width) * 4;
    const float boxHeight = pixelHeight * 8;
    Rect2D box{centre.x - boxWidth * 0.5f, centre.y - boxHeight * 0.5f, boxWidth, boxHeight};
    // A soft dark shadow keeps light text readable over a light floor.
    const float offset = std::max(1.0f, pixelHeight / 16);
    Rect2D shadow = box;
    shadow.x += offset;
    shadow.y -= offset;
    const Color dark{0, 0, 0, 0.75f * label.GetColor().a};
    layout_.Draw(batch_, *atlas, pixelHeight, label.GetText(), shadow, TextAlignment::MiddleCenter,
                 dark);
    layout_.Draw(batch_, *atlas, pixelHeight, label.GetText(), box, TextAlignment::MiddleCenter,
                 label.GetColor());
}

void UiPass::DrawEntity(const Entity& entity, float fade, bool layerRoot) {
    if (!entity.IsActiveSelf()) return;
    if (!layerRoot && Canvas::StartsOwnLayer(entity)) return;
    // The fade of the show/hide elements is carried down the tree, which gives what
    // Graphic::GetDrawColor gives without walking up from every graphic.
    fade *= GetElementFade(entity);
    for (const auto& component : entity.GetAllComponents()) {
        if (!component->IsEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            DrawImage(*image, fade);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            DrawText(*text, fade);
        }
    }
    // A scroll view shows its content only inside its viewport.
    const std::optional<Rect2D> outerClip = clip_;
    bool clips = false;
    if (const ScrollRect* scroll = entity.GetComponent<ScrollRect>();
        scroll != nullptr && scroll->IsEnabled()) {
        const UIRect* viewport = scroll->viewport.Get();
        if (viewport == nullptr) viewport = entity.GetComponent<UIRect>();
        if (viewport != nullptr) {
            Rect2D r = viewport->GetScreenRect();
            if (clip_) {
                const float x0 = std::max(r.x, clip_->x), y0 = std::max(r.y, clip_->y);
                const float x1 = std::min(r.x + r.width, clip_->x + clip_->width);
                const float y1 = std::min(r.y + r.height, clip_->y + clip_->height);
                r = Rect2D{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clip_ = r;
            clips = true;
            batch_.SetClipRect(r.x, r.y, r.x + r.width, r.y + r.height);
        }
    }
    for (const Transform* child : entity.GetTransform().GetChildren()) {
        DrawEntity(child->GetEntity(), fade, false);
    }
    if (clips) {
        clip_ = outerClip;
        if (clip_) {
            batch_.SetClipRect(clip_->x, clip_->y, clip_->x + clip_->width,
                               clip_->y + clip_->height);
        } else {
            batch_.ClearClipRect();
        }
    }
}

void UiPass::DrawImage(const Image& image, float fade) {
    const UIRect* rect = image.GetRect();
    if (rect == nullptr) return;
    Color color = image.GetColor();
    color.a *= fade;
    // A button tints the image on its own entity (darker while pressed, faded when disabled).
    if (const Button* button = image.GetEntity().GetComponent<Button>();
        button != nullptr && button->IsEnabled()) {
        color = Multiply(color, button->GetTintColor());
    }
    if (color.a <= 0.0f) return;
    const Rect2D r = rect->GetScreenRect();
    const float fill = std::clamp(image.GetFillAmount(), 0.0f, 1.0f);
    if (r.width == 0 || r.height == 0 || fill <= 0.0f) return;

    UiBatch::Quad quad;
    quad.x0 = r.x;
    quad.y0 = r.y;
    quad.y1 = r.y + r.height;
    // Partial fills grow from the left edge (progress bars).
    quad.x1 = r.x + r.width * fill;
    quad.u1 = fill;
    const UiBatch::Fill shape = GetSpriteFill(image.GetSprite());
    batch_.Add(quad, color, shape);
}

void UiPass::DrawText(const Text& text, float fade) {
    const UIRect* rect = text.GetRect();
    if (rect == nullptr || text.GetText().empty()) return;
    Color color = text.GetColor();
    color.a *= fade;
    if (color.a <= 0.0f) return;
    const float pixelHeight = text.GetFontSize() * std::abs(rect->GetPixelScale().y);
    if (!(pixelHeight >= 1.0f)) return;  // also drops NaN
    const FontAtlas* atlas = fonts_.GetAtlas(text.GetFontSize() >= kBoldFromFontSize, pixelHeight);
    if (atlas == nullptr) return;
    layout_.Draw(batch_, *atlas, pixelHeight, text.GetText(), rect->GetScreenRect(),
                 text.GetAlignment(), color);
}

}  // namespace nw
