#include "platform/gfx/FrameRenderer.h"

#include <epoxy/gl.h>

#include "platform/gfx/OverlayPass.h"
#include "platform/gfx/ParticlePass.h"
#include "platform/gfx/SceneLighting.h"
#include "platform/gfx/UiPass.h"
#include "platform/gfx/ViewSetup.h"
#include "platform/gfx/WorldPass.h"
#include "platform/render/Camera.h"

namespace nw {

namespace {

// Dark blue-grey: the floor, walls and characters all stand out against it.
constexpr Color kClearColor{0.11f, 0.13f, 0.17f, 1.0f};

}  // namespace

struct FrameRenderer::State {
    WorldPass world;
    ParticlePass particles;
    UiPass ui;
    OverlayPass overlay;
    const DebugDrawing* overlayDrawing = nullptr;
    std::uint64_t frame = 0;
    bool initialized = false;
};

FrameRenderer::FrameRenderer() : state_(std::make_unique<State>()) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Initialize(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 core is needed to draw; the current context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    if (!state_->world.Initialize(error) || !state_->particles.Initialize(error) ||
        !state_->ui.Initialize(error) || !state_->overlay.Initialize(error)) {
        return false;
    }
    state_->initialized = true;
    return true;
}

void FrameRenderer::Render(int width, int height) {
    Render(0, 0, width, height, width, height);
}

void FrameRenderer::Render(int x, int y, int width, int height, int windowWidth, int windowHeight) {
    if (!state_->initialized || width <= 0 || height <= 0) return;
    ++state_->frame;

    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    if (x != 0 || y != 0 || width != windowWidth || height != windowHeight) {
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(x, y, width, height);
    // The view's own background, limited to it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    if (const Camera* camera = Camera::GetMain()) {
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const ViewSetup view = ViewSetup::FromCamera(*camera, aspect);
        state_->world.Draw(view, SceneLighting::Gather(), state_->frame);
        state_->particles.Draw(view);
        state_->ui.DrawWorldLabels(view, width, height);
        if (state_->overlayDrawing) state_->overlay.DrawLines(view, *state_->overlayDrawing);
    }
    state_->ui.Draw(width, height);
    if (state_->overlayDrawing) state_->overlay.DrawPanels(*state_->overlayDrawing, width, height);
}

void FrameRenderer::SetOverlay(const DebugDrawing* overlay) {
    state_->overlayDrawing = overlay;
}

std::vector<std::uint8_t> FrameRenderer::ReadPixels(int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's rows start at the bottom; images start at the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = bottomUp.data() + rowBytes * static_cast<std::size_t>(y);
        std::copy(from, from + rowBytes,
                  topDown.data() + rowBytes * static_cast<std::size_t>(height - 1 - y));
    }
    return topDown;
}

}  // namespace nw
