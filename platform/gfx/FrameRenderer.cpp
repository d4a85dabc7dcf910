/*
 * Draws a frame by clearing the target and running the passes in a fixed order: world, particles,
 * world labels and debug lines through the main camera, then the screen UI and debug panels on
 * top. Initialize must succeed first; until then Render returns without drawing. The window may be
 * larger than the view, in which case the rest is painted black.
 */
#include "platform/gfx/FrameRenderer.h"

#include "platform/base/GlVersion.h"
#include "platform/gfx/GlFunctions.h"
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
    // Borrowed, not copied: it must stay alive while set, and null turns the overlay off.
    const DebugDrawing* overlayDrawing = nullptr;
    std::uint64_t frame = 0;
    bool initialized = false;
};

FrameRenderer::FrameRenderer() : state_(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Initialize(GlFunctionLookup lookup, std::string& error) {
    // The version query below goes through the loaded functions, so loading comes first.
    if (!gl::Load(lookup, error)) return false;
    const GlVersion version =
        ParseGlVersion(reinterpret_cast<const char*>(Gl().GetString(GL_VERSION)));
    if (version.GetNumber() < 33 || version.embedded) {
        error = "OpenGL 3.3 core is needed to draw; the current context offers " +
                std::string(version.embedded ? "OpenGL ES " : "") + std::to_string(version.major) +
                "." + std::to_string(version.minor);
        return false;
    }
    // Stops at the first pass that fails, leaving its reason in error and the renderer
    // uninitialized.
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
    // A zero height would also break the aspect division below.
    if (!state_->initialized || width <= 0 || height <= 0) return;
    ++state_->frame;

    // Clearing obeys the scissor box and the write masks, so settings left by earlier drawing
    // would make it partial.
    Gl().Disable(GL_SCISSOR_TEST);
    Gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl().DepthMask(GL_TRUE);
    Gl().ClearDepth(1.0);
    // A 1280x720 view at y = 40 in a 1280x800 window gets black bars 40 pixels high above and
    // below.
    if (x != 0 || y != 0 || width != windowWidth || height != windowHeight) {
        Gl().Viewport(0, 0, windowWidth, windowHeight);
        Gl().ClearColor(0, 0, 0, 1);
        Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Gl().Viewport(x, y, width, height);
    // The view's own background, limited to it.
    Gl().Enable(GL_SCISSOR_TEST);
    // The viewport does not limit a clear; only the scissor keeps this colour off the bars.
    Gl().Scissor(x, y, width, height);
    Gl().ClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Gl().Disable(GL_SCISSOR_TEST);

    // Without a main camera the UI and debug panels are still drawn.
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

// Gives four bytes per pixel, top row first, read from the window's bottom-left corner; an empty
// size gives an empty result.
std::vector<std::uint8_t> FrameRenderer::ReadPixels(int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    Gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's rows start at the bottom; images start at the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // With height 3, rows 0, 1, 2 land in rows 2, 1, 0.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = bottomUp.data() + rowBytes * static_cast<std::size_t>(y);
        std::copy(from, from + rowBytes,
                  topDown.data() + rowBytes * static_cast<std::size_t>(height - 1 - y));
    }
    return topDown;
}

}  // namespace nw
