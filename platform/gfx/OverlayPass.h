#pragma once
// Draws a DebugDrawing: its world lines through the frame's camera, then its panels and text.

#include <string>
#include <vector>

#include "platform/gfx/FontLibrary.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/UiBatch.h"
#include "platform/gfx/VertexStream.h"

namespace nw {

struct DebugDrawing;
struct ViewSetup;

class OverlayPass {
public:
    // Compiles the line shader, makes its buffers and loads the fonts; needs a current context.
    bool Initialize(std::string& error);
    // Draws the lines of drawing as seen through view, with no depth test.
    void DrawLines(const ViewSetup& view, const DebugDrawing& drawing);
    // Draws the boxes, then the labels, of drawing into a width x height framebuffer.
    void DrawPanels(const DebugDrawing& drawing, int width, int height);

private:
    ShaderProgram program_;
    int uViewProjection_ = -1;
    VertexStream stream_;
    std::vector<float> vertices_;
    UiBatch batch_;
    FontLibrary fonts_;
    TextLayout layout_;
};

}  // namespace nw
