#pragma once
// Collects screen-space quads (plain, glyph or disc) and draws them in as few calls as the
// textures allow, keeping their order.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/gfx/ShaderProgram.h"

namespace nw {

// Quads in screen pixels (origin bottom-left, y up), blended over what is drawn.
class UiBatch {
public:
    // How a quad's pixels are coloured.
    enum class Fill { Solid = 0, Glyph = 1, Disc = 2, Rounded = 3, Vignette = 4 };

    // A quad's corners in pixels and its texture coordinates (Glyph: atlas; Disc: 0..1).
    struct Quad {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    // Deletes the GL objects.
    ~UiBatch();
    // Compiles the UI shader and makes the buffers; needs a current context.
    bool Initialize(std::string& error);
    // Starts a frame of width x height pixels (sets the blend and depth state for UI).
    void Begin(int width, int height);
    // Queues a quad; Glyph quads sample texture, the others ignore it. With a clip rect set,
    // only the part of the quad inside it is queued (its texture coordinates cut to match).
    void Add(const Quad& quad, const Color& color, Fill fill, unsigned int texture = 0);
    // Limits later quads to the screen rect from (x0, y0) to (x1, y1) until cleared.
    void SetClipRect(float x0, float y0, float x1, float y1);
    void ClearClipRect() { clipped_ = false; }
    // Draws what is queued.
    void Flush();

private:
    ShaderProgram program_;
    int uScreenSize_ = -1;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
    std::vector<float> vertices_;
    // The texture the queued glyphs use (0 while none is queued).
    unsigned int texture_ = 0;
    bool clipped_ = false;
    Quad clip_;
};

}  // namespace nw
