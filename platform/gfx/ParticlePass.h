#pragma once
// Draws the live particles of every active particle system as camera-facing soft discs.

#include <string>
#include <vector>

#include "platform/gfx/ShaderProgram.h"
#include "platform/gfx/VertexStream.h"

namespace nw {

struct ViewSetup;

// Particles after the world's meshes: blended, depth-tested, not writing depth.
class ParticlePass {
public:
    // Compiles the particle shader and makes the streaming buffer; needs a current context.
    bool Initialize(std::string& error);
    // Draws the particles as seen through view into the bound framebuffer.
    void Draw(const ViewSetup& view);

private:
    ShaderProgram program_;
    int uViewProjection_ = -1;
    VertexStream stream_;
    std::vector<float> vertices_;
};

}  // namespace nw
