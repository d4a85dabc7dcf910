/*
 * Draws debug lines, boxes and labels on top of a finished picture. Initialize must succeed first.
 * DrawLines turns world-space lines into one vertex list and draws it with the pass's own shader
 * and the camera matrix, while DrawPanels works in framebuffer pixels and hands boxes and text to
 * the UI batch. The two share no per-frame data, so the caller can draw other things between them.
 */
#include "platform/gfx/OverlayPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gfx/DebugDrawing.h"
#include "platform/gfx/GlFunctions.h"
#include "platform/gfx/ViewSetup.h"
#include "platform/ui/TextAlignment.h"

namespace nw {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace

bool OverlayPass::Initialize(std::string& error) {
    if (!program_.Build("overlay lines", kVertexSource, kFragmentSource, error)) return false;
    uViewProjection_ = program_.GetUniform("uViewProjection");
    // The sizes must match the shader's attribute locations 0 and 1 and the order in which
    // DrawLines writes its floats.
    stream_.Initialize({3, 4});  // position, colour
    if (!batch_.Initialize(error)) return false;
    return fonts_.LoadDefaultFaces(error);
}

void OverlayPass::DrawLines(const ViewSetup& view, const DebugDrawing& drawing) {
    if (drawing.lines.empty()) return;
    vertices_.clear();
    vertices_.reserve(drawing.lines.size() * 2 * stream_.GetFloatsPerVertex());
    for (const DebugDrawing::Line& line : drawing.lines) {
        const Color& c = line.color;
        // Each line adds two vertices of seven floats, 14 in all, with the same colour at both
        // ends.
        vertices_.insert(vertices_.end(),
                         {line.from.x, line.from.y, line.from.z, c.r, c.g, c.b, c.a, line.to.x,
                          line.to.y, line.to.z, c.r, c.g, c.b, c.a});
    }
    // glUniform calls act on the program in use, so this has to come before the matrix is set.
    program_.Use();
    Gl().UniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    // Over everything: a route behind a wall is still the route.
    Gl().Disable(GL_DEPTH_TEST);
    Gl().DepthMask(GL_FALSE);
    Gl().Disable(GL_CULL_FACE);
    Gl().Enable(GL_BLEND);
    // Alpha has its own factors so that blending keeps an opaque target opaque: source alpha 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    Gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.Draw(GL_LINES, vertices_);
}

void OverlayPass::DrawPanels(const DebugDrawing& drawing, int width, int height) {
    if (drawing.boxes.empty() && drawing.labels.empty()) return;
    batch_.Begin(width, height);
    for (const DebugDrawing::Box& box : drawing.boxes) {
        UiBatch::Quad quad;
        quad.x0 = box.rect.x;
        quad.y0 = box.rect.y;
        // The quad takes opposite corners, not a size: x 10 with width 30 ends at 40.
        quad.x1 = box.rect.x + box.rect.width;
        quad.y1 = box.rect.y + box.rect.height;
        batch_.Add(quad, box.color, UiBatch::Fill::Solid);
    }
    for (const DebugDrawing::Label& label : drawing.labels) {
        // A label without an atlas or text is skipped before the clip rectangle is touched.
        const FontAtlas* atlas = fonts_.GetAtlas(false, label.pixelHeight);
        if (atlas == nullptr || label.text.empty()) continue;
        const Rect2D& r = label.rect;
        // Laid out on one line far wider than the rect and cut at its edges, so a long value
        // reads as far as it fits instead of wrapping over the next row.
        batch_.SetClipRect(r.x, r.y, r.x + r.width, r.y + r.height);
        // Only the width grows, and the text is left-aligned, so the extra room does not shift it.
        const Rect2D wide{r.x, r.y, r.width + 100000.0f, r.height};
        layout_.Draw(batch_, *atlas, label.pixelHeight, label.text, wide, TextAlignment::MiddleLeft,
                     label.color);
        batch_.ClearClipRect();
    }
    batch_.Flush();
}

}  // namespace nw
