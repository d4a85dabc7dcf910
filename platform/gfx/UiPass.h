#pragma once
// Draws the active UI canvases over the frame: images (plain, partly filled or round) and
// text labels, in hierarchy order, canvases by sorting order. The content of a scroll view is
// drawn only inside its viewport.

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/FontLibrary.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/UiBatch.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class Canvas;
class Entity;
class Image;
class Text;
class TextMesh;
struct ViewSetup;

// The UI in screen pixels, drawn in the order the UI is hit-tested (last drawn on top).
class UiPass {
public:
    // Loads the fonts and prepares the quad batch; needs a current context.
    bool Initialize(std::string& error);
    // Draws every active root canvas and what is below it into a width x height framebuffer.
    void Draw(int width, int height);
    // Draws the active 3D text labels as seen through view, over the world already drawn.
    void DrawWorldLabels(const ViewSetup& view, int width, int height);

private:
    // Draws the graphics of entity and below; fade is the alpha of the elements above it.
    // Nested canvases with their own sorting are left for their own turn unless entity is
    // the layer being drawn.
    void DrawEntity(const Entity& entity, float fade, bool layerRoot);
    void DrawImage(const Image& image, float fade);
    void DrawText(const Text& text, float fade);
    void DrawLabel(const TextMesh& label, const ViewSetup& view, int width, int height);

    UiBatch batch_;
    FontLibrary fonts_;
    TextLayout layout_;
    std::vector<Canvas*> canvases_;
    // The screen rect drawing is limited to while inside a scroll view, if any.
    std::optional<Rect2D> clip_;
};

}  // namespace nw
