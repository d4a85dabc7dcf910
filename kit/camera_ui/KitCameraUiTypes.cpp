#include "kit/camera_ui/KitCameraUiTypes.h"

#include "kit/camera_ui/DragMove.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/camera_ui/LevelLoseScreen.h"
#include "kit/camera_ui/LevelWinScreen.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterKitCameraUiTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The widgets refer to canvases, rects, buttons and element groups.
    RegisterCoreTypes();
    RegisterUiTypes();

    RegisterType<Joystick, Component>("Joystick")
        .Field("ignoreClicksOverObjects", &Joystick::ignoreClicksOverObjects)
        .Field("activateOnStart", &Joystick::activateOnStart)
        .Field("joystickSizeToScreenWidth", &Joystick::joystickSizeToScreenWidth)
        .Field("stickSizeToJoystick", &Joystick::stickSizeToJoystick)
        .Field("stickOutDistance", &Joystick::stickOutDistance)
        .Field("myCanvas", &Joystick::myCanvas)
        .Field("joystickRT", &Joystick::joystickRT)
        .Field("stickRT", &Joystick::stickRT)
        .Op("Activate", &Joystick::Activate)
        .Op("Deactivate", &Joystick::Deactivate)
        .Op("HideJoystick", &Joystick::HideJoystick);
    RegisterType<DragMove, Component>("DragMove")
        .Field("sensitivity", &DragMove::sensitivity)
        .Field("isControlable", &DragMove::isControlable)
        .Op("ChangeControlableState", &DragMove::ChangeControlableState);
    RegisterType<LevelWinScreen, Component>("LevelWinScreen")
        .Field("myUIEG", &LevelWinScreen::myUIEG)
        .Field("nextBTN", &LevelWinScreen::nextBTN)
        .Field("replayBTN", &LevelWinScreen::replayBTN)
        .Op("OnLevelCompleted", &LevelWinScreen::OnLevelCompleted)
        .Op("Next", &LevelWinScreen::Next)
        .Op("Replay", &LevelWinScreen::Replay);
    RegisterType<LevelLoseScreen, Component>("LevelLoseScreen")
        .Field("myUIEG", &LevelLoseScreen::myUIEG)
        .Field("replayBTN", &LevelLoseScreen::replayBTN)
        .Op("OnLevelFailed", &LevelLoseScreen::OnLevelFailed)
        .Op("Replay", &LevelLoseScreen::Replay);
}

}  // namespace nw
