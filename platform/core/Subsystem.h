#pragma once
// An engine service with hooks into the frame (physics, navigation, audio, input, UI,
// rendering). Subsystems are called in the order they were added.

namespace nw {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Frame step 1: read input.
    virtual void OnFrameBegin() {}
    // Inside each fixed step, after FixedUpdate and the routines waiting for it.
    virtual void OnFixedStep(float dt) {}
    // After Update, delayed calls and routines.
    virtual void OnUpdate() {}
    // After LateUpdate: draw (front end only).
    virtual void OnRender() {}
    // End of frame, after deferred destruction.
    virtual void OnEndOfFrame() {}
    // A scene was loaded, before the scene-loaded notification.
    virtual void OnSceneLoaded(Scene& scene) {}
};

}  // namespace nw
