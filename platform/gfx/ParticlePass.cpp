/*
 * Expands each visible particle into a camera-facing square and draws all systems' squares in one
 * call, with the fragment shader cutting each to a soft disc. Draw rebuilds the vertex list from
 * the render world every time, so no particle data carries over between frames. It should run
 * after opaque meshes, whose depth hides the particles behind them.
 */
#include "platform/gfx/ParticlePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/gfx/GlFunctions.h"
#include "platform/gfx/ViewSetup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace nw {

namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Corners lie at -1 and 1, so the disc's edge is at distance 1. Alpha is full up to 0.55, half at
// 0.775 and zero from 1 on, which discards the square's corners.
const char* const kFragmentSource = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // A disc with a soft rim, so sprites read as puffs and sparks rather than squares.
    float d = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

constexpr int kVerticesPerParticle = 6;

}  // namespace

bool ParticlePass::Initialize(std::string& error) {
    if (!program_.Build("particles", kVertexSource, kFragmentSource, error)) return false;
    uViewProjection_ = program_.GetUniform("uViewProjection");
    stream_.Initialize({3, 2, 4});  // position, corner, colour
    return true;
}

void ParticlePass::Draw(const ViewSetup& view) {
    vertices_.clear();
    // Two triangles that share the diagonal from (-1, -1) to (1, 1).
    static const float kCorners[kVerticesPerParticle][2] = {{-1, -1}, {1, -1}, {1, 1},
                                                            {-1, -1}, {1, 1},  {-1, 1}};
    for (const ParticleSystem* system : RenderWorld::Get().GetParticleSystems()) {
        for (const Particle& p : system->GetParticles()) {
            // Fade out over the second half of the life, so bursts die away instead of popping.
            const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
            const float fade = glm::clamp(2.0f * (1.0f - life), 0.0f, 1.0f);
            const float alpha = p.color.a * fade;
            if (alpha <= 0.0f || p.size <= 0.0f) continue;
            // Size is the full width of the square, so each corner lies half of it from the centre
            // along both camera axes.
            const Vector3 right = view.right * (p.size * 0.5f);
            const Vector3 up = view.up * (p.size * 0.5f);
            for (const auto& corner : kCorners) {
                const Vector3 v = p.position + right * corner[0] + up * corner[1];
                vertices_.insert(vertices_.end(), {v.x, v.y, v.z, corner[0], corner[1], p.color.r,
                                                   p.color.g, p.color.b, alpha});
            }
        }
    }
    if (vertices_.empty()) return;

    program_.Use();
    Gl().UniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    Gl().Enable(GL_DEPTH_TEST);
    // Without depth writes, overlapping particles blend instead of cutting holes into each other.
    Gl().DepthMask(GL_FALSE);
    Gl().Disable(GL_CULL_FACE);
    Gl().Enable(GL_BLEND);
    Gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.Draw(GL_TRIANGLES, vertices_);
    // glClear obeys the depth mask too, so leaving it off would keep a later depth clear from
    // working.
    Gl().DepthMask(GL_TRUE);
}

}  // namespace nw
