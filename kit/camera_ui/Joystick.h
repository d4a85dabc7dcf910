#pragma once
// A floating on-screen joystick on a UI canvas: a press (outside UI, by default) opens it under
// the finger, dragging reports the knob's offset from the press point as a value of length 0
// to 1 (x to the right, y upward, z zero), and the release hides it and reports zero once.

#include <functional>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Canvas;
class UIRect;

class Joystick : public Component {
public:
    // A listener of the joystick's value.
    using ValueChange = std::function<void(Vector3)>;

    // A press that lands on UI does not open the joystick.
    bool ignoreClicksOverObjects = true;
    // The joystick accepts touches from its first frame.
    bool activateOnStart = true;
    // Diameter of the base as a fraction of the screen width.
    float joystickSizeToScreenWidth = 0.25f;
    // Diameter of the knob as a fraction of the base's diameter.
    float stickSizeToJoystick = 0.5f;
    // How far the knob's centre may pass the base's rim, as a fraction of the knob's diameter.
    float stickOutDistance = 0;
    // The canvas holding the joystick (its scale factor sizes the rects).
    Ref<Canvas> myCanvas;
    // The base; its entity (with the knob below it) is shown only while steering.
    Ref<UIRect> joystickRT;
    // The knob.
    Ref<UIRect> stickRT;

    // Base and knob diameters in canvas units and the canvas's scale factor (set in Start).
    float joystickSize = 0;
    float stickSize = 0;
    float scaleFactor = 1;
    // Screen pixels where the current touch began.
    Vector3 joystickStartPos{0};
    // Largest distance in screen pixels of the knob from the touch's start (set in Start).
    float stickMaxDistance = 0;

    // Receives the value every frame of a drag, and the zero vector on release or Deactivate.
    GameEventT<Vector3> OnValueChange;

    // The joystick accepts touches.
    bool IsActive() const { return isActive_; }
    // A touch is steering now.
    bool IsBeingController() const { return beingController_; }

    // Makes the joystick accept touches.
    void Activate();
    // Stops accepting touches; a touch steering is dropped (hidden, zero sent). Nothing when
    // already inactive.
    void Deactivate();
    // Starts steering from screen point pos: places base and knob there and shows them.
    void ShowJoystick(const Vector3& pos);
    // Stops steering and hides the base (and the knob under it).
    void HideJoystick();

    // Sizes the rects from the screen width and the canvas's scale factor.
    void Start() override;
    // Follows the primary pointer.
    void Update() override;

private:
    void SendValue(const Vector3& value) { OnValueChange.Invoke(value); }

    bool isActive_ = false;
    bool beingController_ = false;
};

}  // namespace nw
