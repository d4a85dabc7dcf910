#include "kit/camera_ui/KitCameraUiTypes.h"

#include "kit/camera_ui/DragMove.h"
#include "kit/camera_ui/GroupObjectSkinner.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/camera_ui/LevelLoseScreen.h"
#include "kit/camera_ui/LevelWinScreen.h"
#include "kit/camera_ui/ObjectSkinner.h"
#include "kit/camera_ui/SwitchSkins.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SkinnedMeshRenderer.h"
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
    // Skins instantiate templates and switch the meshes of skinned mesh renderers.
    RegisterRenderTypes();
    RegisterType<ObjectSkinner, Component>("ObjectSkinner")
        .Field("OnSkinChanged", &ObjectSkinner::OnSkinChanged)
        .Field("controlledByGroup", &ObjectSkinner::controlledByGroup)
        .Field("objectID", &ObjectSkinner::objectID)
        .Field("skinsPath", &ObjectSkinner::skinsPath)
        .Field("defaultSkin", &ObjectSkinner::defaultSkin)
        .Field("skinHolder", &ObjectSkinner::skinHolder)
        .Field("curSkinGO", &ObjectSkinner::curSkinGO)
        .Field("autoLoadSavedSkin", &ObjectSkinner::autoLoadSavedSkin)
        .Field("autoLoadSavedSkinImmediately", &ObjectSkinner::autoLoadSavedSkinImmediately)
        .Op("LoadSkin", &ObjectSkinner::LoadSkin)
        .Op("ClearSkin", &ObjectSkinner::ClearSkin);
    RegisterType<GroupObjectSkinner, Component>("GroupObjectSkinner")
        .Field("OnSkinChanged", &GroupObjectSkinner::OnSkinChanged)
        .Field("objectSkinners", &GroupObjectSkinner::objectSkinners)
        .Field("objectID", &GroupObjectSkinner::objectID)
        .Field("skinsPath", &GroupObjectSkinner::skinsPath)
        .Field("defaultSkin", &GroupObjectSkinner::defaultSkin)
        .Field("autoLoadSavedSkin", &GroupObjectSkinner::autoLoadSavedSkin)
        .Op("LoadSkin", &GroupObjectSkinner::LoadSkin);
    RegisterType<SwitchSkins::SwitchSkinsData>("SwitchSkinsData")
        .Field("targetSkin", &SwitchSkins::SwitchSkinsData::targetSkin)
        .Field("switchingSpeed", &SwitchSkins::SwitchSkinsData::switchingSpeed)
        .Field("switchingDuration", &SwitchSkins::SwitchSkinsData::switchingDuration);
    RegisterType<SwitchSkins, Component>("SwitchSkins")
        .Field("targetSkin", &SwitchSkins::targetSkin)
        .Field("switchingSpeed", &SwitchSkins::switchingSpeed)
        .Field("switchingDuration", &SwitchSkins::switchingDuration)
        .Field("originalMesh", &SwitchSkins::originalMesh)
        .Field("curSkin", &SwitchSkins::curSkin)
        .Field("meshRenderer", &SwitchSkins::meshRenderer)
        .Op("SwitchSkin", &SwitchSkins::SwitchSkin)
        .Op("Disable", &SwitchSkins::Disable);
}

}  // namespace nw
