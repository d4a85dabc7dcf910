#include "platform/gfx/UiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Labels this large (in canvas units) are headings, buttons and counters: bold reads better
// over the 3D view.
constexpr float kBoldFromFontSize = 48;

// Sprites without image data that are known to be round.
bool IsRoundSprite(const std::string& sprite) {
    return sprite == "circle" || sprite == "coin" || sprite == "disc";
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
    return fonts_.Load(kRegularFont, kBoldFont, error);
}

void UiPass::Draw(int width, int height) {
    // The same order as the UI's hit test: root canvases by sorting order, ties in the order
    // they were enabled; nested canvases belong to their parent's tree.
    canvases_.clear();
    for (Canvas* canvas : Canvas::GetActiveCanvases()) {
        const Entity* parent = canvas->GetEntity().GetParent();
        if (parent == nullptr || Canvas::FindFor(*parent) == nullptr) canvases_.push_back(canvas);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    if (canvases_.empty()) return;

    batch_.Begin(width, height);
    for (const Canvas* canvas : canvases_) {
        // Canvases sit on root entities as a rule; elements above one still fade it.
        float fade = 1;
        for (const Entity* e = canvas->GetEntity().GetParent(); e != nullptr; e = e->GetParent()) {
            fade *= GetElementFade(*e);
        }
        DrawEntity(canvas->GetEntity(), fade);
    }
    batch_.Flush();
}

void UiPass::DrawEntity(const Entity& entity, float fade) {
    if (!entity.IsActiveSelf()) return;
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
        DrawEntity(child->GetEntity(), fade);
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
    const UiBatch::Fill shape =
        IsRoundSprite(image.GetSprite()) ? UiBatch::Fill::Disc : UiBatch::Fill::Solid;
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
