#pragma once
// Draws the running engine's world and UI with OpenGL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nw {

struct DebugDrawing;

// Finds an OpenGL function of the current context by name; null when there is none.
using GlFunctionLookup = void* (*)(const char* name);

// OpenGL 3.3 core renderer of the 3D world (main camera) and the active UI canvases.
class FrameRenderer {
public:
    // Creates an uninitialised renderer; touches no OpenGL.
    FrameRenderer();
    // Releases the GPU objects; the context that was current at Initialize must still be.
    ~FrameRenderer();

    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Looks the OpenGL functions up through lookup, then compiles the shaders, builds the
    // primitive meshes and the font atlas; needs a current OpenGL 3.3 core context, and lookup
    // must find that context's functions (GameWindow::GetGlFunction). False with a reason on
    // failure.
    bool Initialize(GlFunctionLookup lookup, std::string& error);
    // Draws the frame of the running engine into the current framebuffer of width x height
    // pixels: the 3D world seen by the main camera, then every active UI canvas on top.
    // Does nothing before a successful Initialize.
    void Render(int width, int height);
    // The same into the view (x, y, width, height) of a window of windowWidth x windowHeight
    // pixels; the rest of the window is cleared to black.
    void Render(int x, int y, int width, int height, int windowWidth, int windowHeight);
    // Draws overlay over every later frame (its lines over the world and under the UI, its
    // panels over everything); null stops. The drawing must stay alive while it is set.
    void SetOverlay(const DebugDrawing* overlay);
    // Reads the current framebuffer back: tightly packed RGBA8, top row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace nw
