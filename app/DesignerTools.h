#pragma once
// The window's tools for level designers: F1 toggles the debug overlay, F2 the entity
// inspector (which then takes the mouse's presses), F5 reads the current scene, and the
// templates it uses, from disk again and restarts it.

#include <string>

#include "app/DebugOverlay.h"
#include "app/EntityInspector.h"
#include "platform/gfx/DebugDrawing.h"
#include "platform/window/WindowKey.h"

namespace nw {

class Engine;
struct RunOptions;

class DesignerTools {
public:
    // Starts with what --debug-overlay, --inspector and --inspect ask for.
    explicit DesignerTools(const RunOptions& options);

    // Handles a key going down: true when it was F1, F2 or F5.
    bool OnKeyDown(WindowKey key, Engine& engine);
    // True while the inspector is shown: presses in the view are its own.
    bool IsInspecting() const { return inspecting_; }
    // A press at point of the game's view (pixels, y up) while inspecting.
    void Press(const Vector2& point) { inspector_.Click(point); }
    // Reloads the active scene from disk, keeping the game running; false (the scene as it
    // was, the reason logged) when the new data does not load.
    static bool ReloadScene(Engine& engine);

    // What to draw over this frame of a width x height view, or nullptr when both tools are
    // off. Valid until the next call.
    const DebugDrawing* Build(Engine& engine, int width, int height);

private:
    bool overlayShown_ = false;
    bool inspecting_ = false;
    DebugOverlay overlay_;
    EntityInspector inspector_;
    DebugDrawing drawing_;
};

}  // namespace nw
