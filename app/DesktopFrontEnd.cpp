#include "app/DesktopFrontEnd.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/FrameStats.h"
#include "app/GameViewport.h"
#include "app/RunLength.h"
#include "app/RunOutcome.h"
#include "app/WallClock.h"
#include "platform/base/Log.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gfx/FrameRenderer.h"
#include "platform/gfx/PngFile.h"
#include "platform/input/PointerSource.h"
#include "platform/window/GameWindow.h"

namespace nw {

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;
// A frame that took longer than this (a stall, a debugger) advances the game by this much
// only; the engine caps game time per frame further.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kStatsPeriod = 2.0;
// Window size in points when --screen is not given: a phone's portrait shape.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

}  // namespace

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Open(const RunOptions& options,
                                                       std::string& error) {
    WindowOptions windowOptions;
    // Input scripts are written in the pixels of the screen they were made on (1080 x 1920 unless
    // --screen says otherwise), so a scripted run opens at that size and presses where it should.
    const bool sized = options.screenGiven || !options.inputFile.empty();
    windowOptions.width = sized ? options.screenWidth : kDefaultWidth;
    windowOptions.height = sized ? options.screenHeight : kDefaultHeight;
    windowOptions.hidden = !options.screenshotFile.empty();
    std::unique_ptr<DesktopFrontEnd> front(new DesktopFrontEnd());
    front->window_ = GameWindow::Open(windowOptions, error);
    if (!front->window_) return nullptr;
    front->renderer_ = std::make_unique<FrameRenderer>();
    if (!front->renderer_->Initialize(&GameWindow::GetGlFunction, error)) return nullptr;
    front->UpdateScreenSize();
    front->tools_ = std::make_unique<DesignerTools>(options);
    if (options.inputFile.empty()) {
        front->ownedPointer_ = std::make_unique<PointerSource>();
        front->pointer_ = front->ownedPointer_.get();
    }
    return front;
}

DesktopFrontEnd::~DesktopFrontEnd() = default;

int DesktopFrontEnd::GetWidth() const {
    return width_;
}

int DesktopFrontEnd::GetHeight() const {
    return height_;
}

std::unique_ptr<PointerProvider> DesktopFrontEnd::TakePointerSource() {
    return std::move(ownedPointer_);
}

void DesktopFrontEnd::UpdateScreenSize() {
    const int w = window_->GetDrawableWidth();
    const int h = window_->GetDrawableHeight();
    if (w == windowWidth_ && h == windowHeight_) return;
    windowWidth_ = w;
    windowHeight_ = h;
    // The game's screen is the view inside the window (pillar-boxed when the window is wide).
    view_ = GameViewport::ForWindow(w, h);
    width_ = view_.width;
    height_ = view_.height;
    Screen::SetSize(width_, height_);
}

Vector2 DesktopFrontEnd::ToView(const Vector2& window) const {
    return {window.x - static_cast<float>(view_.x), window.y - static_cast<float>(view_.y)};
}

bool DesktopFrontEnd::IsInView(const Vector2& window) const {
    const Vector2 p = ToView(window);
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(width_) &&
           p.y < static_cast<float>(height_);
}

void DesktopFrontEnd::HandleEvents(Engine& engine, bool& quit, bool& screenshotAsked) {
    std::vector<WindowEvent> events;
    window_->PollEvents(events);
    for (const WindowEvent& e : events) {
        switch (e.type) {
            case WindowEvent::Type::Quit:
                quit = true;
                break;
            case WindowEvent::Type::Resized:
                UpdateScreenSize();
                break;
            case WindowEvent::Type::KeyDown:
                // Escape is the back key: the game pauses or closes its top panel.
                if (e.key == WindowKey::Escape) Application::PressBack();
                if (e.key == WindowKey::F12) screenshotAsked = true;
                if (tools_->OnKeyDown(e.key, engine)) break;
                if (pointer_) keys_.SetKey(e.key, true);
                break;
            case WindowEvent::Type::KeyUp:
                if (pointer_) keys_.SetKey(e.key, false);
                break;
            case WindowEvent::Type::PointerDown:
                // A press on the bars beside the game's view is nobody's.
                if (!IsInView(e.position)) break;
                // The inspector takes presses for itself; the keys still steer.
                if (tools_->IsInspecting()) {
                    tools_->Press(ToView(e.position));
                    break;
                }
                if (!pointer_) break;
                // A real press takes the pointer from the keys.
                keys_.Release(*pointer_);
                pointer_->PushDown(ToView(e.position), e.kind);
                pointerHeld_ = true;
                break;
            case WindowEvent::Type::PointerMove:
                // Hovering must not drag the knob the keys are holding.
                if (pointer_ && !keys_.IsSteering()) pointer_->PushMove(ToView(e.position), e.kind);
                break;
            case WindowEvent::Type::PointerUp:
                if (pointer_ && pointerHeld_) pointer_->PushUp(ToView(e.position), e.kind);
                pointerHeld_ = false;
                break;
        }
    }
    // Some window systems resize without telling; the drawable is cheap to ask about.
    UpdateScreenSize();
    if (pointer_) keys_.Update(*pointer_, pointerHeld_, width_, height_);
}

void DesktopFrontEnd::DrawFrame(Engine& engine) {
    renderer_->SetOverlay(tools_->Build(engine, view_.width, view_.height));
    renderer_->Render(view_.x, view_.y, view_.width, view_.height, windowWidth_, windowHeight_);
}

bool DesktopFrontEnd::WriteScreenshot(const std::string& path) {
    // The whole window, bars included: what the player sees.
    std::vector<std::uint8_t> pixels = renderer_->ReadPixels(windowWidth_, windowHeight_);
    std::string error;
    if (!WritePng(path, windowWidth_, windowHeight_, pixels, error)) {
        Log::Error("screenshot: " + error);
        return false;
    }
    Log::Info("screenshot: " + path);
    return true;
}

int DesktopFrontEnd::Run(Engine& engine, const RunOptions& options, const std::string& dataDir,
                         const RunOutcome& outcome) {
    const bool fixedFrames = !options.screenshotFile.empty();
    const RunLength length(options, std::nullopt);
    double now = GetWallSeconds();
    FrameStats total(now);
    FrameStats period(now);
    double lastStart = now - kFramePeriod;
    double deadline = now;
    bool drawn = false;
    int status = 0;
    for (std::uint64_t frame = 0; !length.IsOver(frame); ++frame) {
        const double start = GetWallSeconds();
        bool quit = false;
        bool screenshotAsked = false;
        HandleEvents(engine, quit, screenshotAsked);
        if (quit || Application::IsQuitRequested()) break;

        const double logicStart = GetWallSeconds();
        if (fixedFrames) {
            engine.RunFrame();
        } else {
            engine.RunFrame(
                static_cast<float>(std::clamp(start - lastStart, 0.0, kMaxFrameSeconds)));
        }
        lastStart = start;
        const double logicEnd = GetWallSeconds();
        if (engine.HasFailed()) {
            std::fprintf(stderr, "nightwire: %s\n", engine.GetFailure().c_str());
            status = 1;
            break;
        }

        const bool decided = options.untilOutcome && outcome.IsDecided();
        // A screenshot run draws only the frame it keeps: the one after which the run ends.
        drawn = !fixedFrames || length.IsOver(frame + 1) || decided;
        if (drawn) {
            DrawFrame(engine);
            if (screenshotAsked) {
                WriteScreenshot((std::filesystem::path(dataDir) /
                                 fmt::format("screenshot-{}.png", Time::GetFrameCount()))
                                    .string());
            }
            if (!fixedFrames) window_->SwapBuffers();
        }
        const double end = GetWallSeconds();
        const double logicMs = (logicEnd - logicStart) * 1000.0;
        total.AddFrame(logicMs, (end - logicEnd) * 1000.0, drawn);
        period.AddFrame(logicMs, (end - logicEnd) * 1000.0, drawn);
        if (options.stats && end - period.GetStart() >= kStatsPeriod) {
            std::printf("%s\n", period.FormatLine(end).c_str());
            std::fflush(stdout);
            period.Reset(end);
        }

        if (!fixedFrames) {
            // Pace to the nominal frame rate; after falling behind, start afresh rather than
            // rushing frames to catch up.
            deadline += kFramePeriod;
            const double wait = deadline - GetWallSeconds();
            if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            } else if (wait < -kFramePeriod) {
                deadline = GetWallSeconds();
            }
        }
        if (decided) break;
    }

    if (!options.screenshotFile.empty() && status == 0) {
        // Closing the window early still leaves the last frame that ran to keep.
        if (!drawn) DrawFrame(engine);
        if (!WriteScreenshot(options.screenshotFile)) status = 1;
    }
    if (options.stats) std::printf("%s\n", total.FormatLine(GetWallSeconds()).c_str());
    return status;
}

}  // namespace nw
