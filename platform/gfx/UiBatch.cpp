/*
 * Gathers quads as vertices in memory and draws them with one shader, which picks the shape by a
 * fill number in each vertex. Initialize must succeed first; a frame then runs Begin, the Add
 * calls and a closing Flush. Add cuts the quad to the clip rect and appends four vertices,
 * flushing early when a glyph needs another texture or the batch is full. Flush relies on the
 * program and blend state set by Begin, so nothing in between may change them.
 */
#include "platform/gfx/UiBatch.h"

#include <algorithm>

#include <cstdint>

#include "platform/gfx/GlFunctions.h"

namespace nw {

namespace {

// Maps pixels to clip space: x = 400 on a screen 800 wide gives 400 / 800 * 2 - 1 = 0, the middle.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFill;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill numbers are tested halfway between whole values, so small interpolation errors can't select
// another shape. For round corners, 1 / fwidth(vUv) recovers the whole quad's size in pixels: 200
// x 50 gives a radius of 10. Clipping keeps the slope of the coordinates, so a cut quad shows part
// of the same shape.
const char* const kFragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vFill;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    if (vFill > 3.5) {
        // A vignette: clear in the middle, the colour growing toward the edges and corners.
        float d = length(vUv * 2.0 - 1.0);
        coverage = smoothstep(0.55, 1.35, d);
    } else if (vFill > 2.5) {
        // A rectangle with round corners (a fifth of its shorter side), edges smoothed.
        vec2 size = 1.0 / max(fwidth(vUv), vec2(1e-6));
        vec2 p = vUv * size;
        float r = min(size.x, size.y) * 0.2;
        vec2 q = abs(p - size * 0.5) - (size * 0.5 - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = 1.0 - smoothstep(-1.0, 0.0, d);
    } else if (vFill > 1.5) {
        // A disc filling the quad, its rim smoothed over about one pixel.
        float d = length(vUv * 2.0 - 1.0);
        float aa = max(fwidth(d), 1e-3);
        coverage = 1.0 - smoothstep(1.0 - aa, 1.0, d);
    } else if (vFill > 0.5) {
        coverage = texture(uAtlas, vUv).r;
    }
    float alpha = vColor.a * coverage;
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

constexpr int kFloatsPerVertex = 9;  // position 2, uv 2, colour 4, fill 1
// The index buffer is made for this many, so one draw can't take more: 32768 vertices and 49152
// indices.
constexpr int kMaxQuads = 8192;

}  // namespace

UiBatch::~UiBatch() {
    if (indexBuffer_ != 0) Gl().DeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_ != 0) Gl().DeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_ != 0) Gl().DeleteVertexArrays(1, &vertexArray_);
}

bool UiBatch::Initialize(std::string& error) {
    if (!program_.Build("ui", kVertexSource, kFragmentSource, error)) return false;
    uScreenSize_ = program_.GetUniform("uScreenSize");
    // Setting a uniform acts on the current program. The 0 below is a texture unit and matches
    // GL_TEXTURE0 in Flush.
    program_.Use();
    Gl().Uniform1i(program_.GetUniform("uAtlas"), 0);

    Gl().GenVertexArrays(1, &vertexArray_);
    Gl().GenBuffers(1, &vertexBuffer_);
    Gl().GenBuffers(1, &indexBuffer_);
    // Bound first so that it records the attribute layout and the index buffer; Flush gets both
    // back by binding it.
    Gl().BindVertexArray(vertexArray_);
    Gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int offsets[] = {0, 2, 4, 8};
    const int sizes[] = {2, 2, 4, 1};
    for (GLuint i = 0; i < 4; ++i) {
        Gl().EnableVertexAttribArray(i);
        Gl().VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offsets[i] * sizeof(float)));
    }
    // Every quad uses the same index pattern, so the indices are made once.
    std::vector<std::uint32_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::uint32_t q = 0; q < kMaxQuads; ++q) {
        const std::uint32_t v = q * 4;
        // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6, 4,
        // 6, 7.
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    Gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    Gl().BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                    GL_STATIC_DRAW);
    Gl().BindVertexArray(0);
    vertices_.reserve(1024 * 4 * kFloatsPerVertex);
    return true;
}

// Drops quads not yet flushed and lifts the clip rect. Flush doesn't put the GL state back, so
// depth-tested drawing that follows must turn the depth test and depth writes on again.
void UiBatch::Begin(int width, int height) {
    program_.Use();
    Gl().Uniform2f(uScreenSize_, static_cast<float>(width), static_cast<float>(height));
    Gl().Disable(GL_DEPTH_TEST);
    Gl().DepthMask(GL_FALSE);
    Gl().Disable(GL_CULL_FACE);
    Gl().Enable(GL_BLEND);
    // Destination alpha stays opaque, so screenshots of the framebuffer are opaque too.
    Gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    vertices_.clear();
    texture_ = 0;
    clipped_ = false;
}

// Takes effect as quads are added, so changing it needs no flush and leaves queued quads as they
// are.
void UiBatch::SetClipRect(float x0, float y0, float x1, float y1) {
    clipped_ = true;
    clip_.x0 = x0;
    clip_.y0 = y0;
    clip_.x1 = x1;
    clip_.y1 = y1;
}

void UiBatch::Add(const Quad& quadIn, const Color& color, Fill fill, unsigned int texture) {
    Quad quad = quadIn;
    if (clipped_) {
        const float x0 = std::max(quad.x0, clip_.x0), x1 = std::min(quad.x1, clip_.x1);
        const float y0 = std::max(quad.y0, clip_.y0), y1 = std::min(quad.y1, clip_.y1);
        // Written so that a NaN corner in the quad fails too. Passing means the quad has positive
        // width and height, so w and h below aren't zero.
        if (!(x0 < x1 && y0 < y1)) return;
        // u runs with x from x0 to x1; v runs against y (v1 at the bottom edge, v0 at the top).
        const float w = quadIn.x1 - quadIn.x0, h = quadIn.y1 - quadIn.y0;
        const auto u = [&](float x) {
            return quadIn.u0 + (quadIn.u1 - quadIn.u0) * (x - quadIn.x0) / w;
        };
        // With y from 0 to 100, v0 = 0 and v1 = 1, a cut at y = 40 gives the new bottom edge 1 -
        // 40 / 100 = 0.6.
        const auto v = [&](float y) {
            return quadIn.v1 + (quadIn.v0 - quadIn.v1) * (y - quadIn.y0) / h;
        };
        quad.u0 = u(x0);
        quad.u1 = u(x1);
        quad.v1 = v(y0);
        quad.v0 = v(y1);
        quad.x0 = x0;
        quad.x1 = x1;
        quad.y0 = y0;
        quad.y1 = y1;
    }
    // Only glyphs sample a texture, so other fills don't split the batch over one.
    if (fill == Fill::Glyph) {
        if (texture_ != 0 && texture != texture_) Flush();
        texture_ = texture;
    }
    if (vertices_.size() >= static_cast<std::size_t>(kMaxQuads) * 4 * kFloatsPerVertex) Flush();
    const float f = static_cast<float>(fill);
    // Corners go bottom-left, bottom-right, top-right, top-left, the order the index pattern
    // expects.
    vertices_.insert(vertices_.end(),
                     {quad.x0, quad.y0, quad.u0, quad.v1, color.r, color.g, color.b, color.a, f,
                      quad.x1, quad.y0, quad.u1, quad.v1, color.r, color.g, color.b, color.a, f,
                      quad.x1, quad.y1, quad.u1, quad.v0, color.r, color.g, color.b, color.a, f,
                      quad.x0, quad.y1, quad.u0, quad.v0, color.r, color.g, color.b, color.a, f});
}

void UiBatch::Flush() {
    if (vertices_.empty()) return;
    const GLsizei quads = static_cast<GLsizei>(vertices_.size() / (4 * kFloatsPerVertex));
    Gl().BindVertexArray(vertexArray_);
    Gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    Gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                    vertices_.data(), GL_STREAM_DRAW);
    Gl().ActiveTexture(GL_TEXTURE0);
    Gl().BindTexture(GL_TEXTURE_2D, texture_);
    // The null pointer is a byte offset into the index buffer held by the vertex array.
    Gl().DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    Gl().BindVertexArray(0);
    vertices_.clear();
    texture_ = 0;
}

}  // namespace nw
