#pragma once
// The desktop front end: a window with an OpenGL renderer, real-time frames, mouse, touch and
// keyboard input, screenshots and frame statistics.

#include <memory>
#include <string>

#include "app/DesignerTools.h"
#include "app/GameViewport.h"
#include "app/KeyboardJoystick.h"
#include "app/RunOptions.h"

namespace nw {

class Engine;
class FrameRenderer;
class GameWindow;
class PointerProvider;
class PointerSource;
class RunOutcome;

class DesktopFrontEnd {
public:
    // Opens the window (hidden for a --screenshot run; at the --screen size when given or the
    // run is scripted, else 540 x 960) and its renderer. Null with a one-line reason when there
    // is no display or no OpenGL 3.3.
    static std::unique_ptr<DesktopFrontEnd> Open(const RunOptions& options, std::string& error);
    // Frees the renderer, then the window.
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Size of the window's drawable in pixels: the game's screen size.
    int GetWidth() const;
    int GetHeight() const;

    // The pointer fed by the window's mouse, first finger and steering keys, for the input
    // subsystem (which owns it from then on; it must outlive nothing but the engine). Null
    // when an input script drives the pointer. Call once, before Run.
    std::unique_ptr<PointerProvider> TakePointerSource();

    // Plays frames until the window closes, the game asks to quit, the run's length is reached or
    // a scene fails. Without --screenshot frames follow the wall clock (about 60 a second);
    // with it they are the fixed headless frames, and only the last is drawn and written to
    // the file. F12 writes screenshot-<frame>.png into dataDir; F1, F2 and F5 are the
    // designer's tools (DesignerTools). With --until-outcome the run
    // also ends after the frame that decides outcome. Returns the exit status.
    int Run(Engine& engine, const RunOptions& options, const std::string& dataDir,
            const RunOutcome& outcome);

private:
    DesktopFrontEnd() = default;
    void HandleEvents(Engine& engine, bool& quit, bool& screenshotAsked);
    void UpdateScreenSize();
    void DrawFrame(Engine& engine);
    bool WriteScreenshot(const std::string& path);

    // The renderer is declared after the window so that it goes first: it needs the context.
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    PointerSource* pointer_ = nullptr;  // owned by the input subsystem once taken
    std::unique_ptr<PointerSource> ownedPointer_;
    KeyboardJoystick keys_;
    std::unique_ptr<DesignerTools> tools_;
    bool pointerHeld_ = false;
    // Window positions (drawable pixels) in the game's view, and whether they fall in it.
    Vector2 ToView(const Vector2& window) const;
    bool IsInView(const Vector2& window) const;

    // The drawable size of the window, the game's view inside it and the view's size (the
    // game's screen).
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    GameViewport view_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace nw
