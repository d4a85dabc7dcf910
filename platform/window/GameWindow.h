#pragma once
// The desktop window with its OpenGL context.

#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowEvent.h"
#include "platform/window/WindowOptions.h"

namespace nw {

// A resizable, high-DPI-aware window owning a current OpenGL 3.3 core context.
class GameWindow {
public:
    // Opens the window with a current OpenGL 3.3 core context (vsync off); null and a one-line
    // reason in error when there is no display or no such OpenGL. A hidden window may be
    // drawn off screen when there is no display.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    // The OpenGL function name of the current context, null when it has none; only valid
    // while a window that Open returned exists.
    static void* GetGlFunction(const char* name);
    // Destroys the context and the window, and shuts SDL video down.
    ~GameWindow();

    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Appends the events that arrived since the last call. The mouse is the primary pointer;
    // of touches only the first finger is, in drawable pixels.
    void PollEvents(std::vector<WindowEvent>& out);
    // Width of the drawable (framebuffer) in pixels.
    int GetDrawableWidth() const;
    // Height of the drawable (framebuffer) in pixels.
    int GetDrawableHeight() const;
    // Presents the frame drawn since the last call.
    void SwapBuffers();

private:
    struct State;
    explicit GameWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace nw
