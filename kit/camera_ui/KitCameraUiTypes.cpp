/*
 * Registers the kit's camera and UI components, records and enums with the type system, pairing a
 * string name with each C++ member it offers. The core and UI registrations come first and the
 * render ones before the skin types, because the types here refer to them. The strings and enum
 * numbers are separate from the C++ names: a member can be renamed without touching its string,
 * but changing a string or number affects level data that uses it. A new field or operation needs
 * its own entry here before data can reach it.
 */
#include "kit/camera_ui/KitCameraUiTypes.h"

#include "kit/camera_ui/AdaptionType.h"
#include "kit/camera_ui/CoveringType.h"
#include "kit/camera_ui/DragMove.h"
#include "kit/camera_ui/FlashData.h"
#include "kit/camera_ui/GlobalCamManRelay.h"
#include "kit/camera_ui/GroupObjectSkinner.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/camera_ui/LevelLoseScreen.h"
#include "kit/camera_ui/LevelWinScreen.h"
#include "kit/camera_ui/ObjectSkinner.h"
#include "kit/camera_ui/PagedScrollRect.h"
#include "kit/camera_ui/Pivot.h"
#include "kit/camera_ui/SafeAreaManager.h"
#include "kit/camera_ui/ScrollDirection.h"
#include "kit/camera_ui/SwitchSkins.h"
#include "kit/camera_ui/Tab.h"
#include "kit/camera_ui/TabButton.h"
#include "kit/camera_ui/TabGroup.h"
#include "kit/camera_ui/ZCamera.h"
#include "kit/camera_ui/ZCameraView.h"
#include "kit/camera_ui/ZPointerEventSystem3D.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterKitCameraUiTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made during the registrations below returns at
    // once instead of registering everything twice.
    done = true;
    // The widgets refer to canvases, rects, buttons and element groups.
    RegisterCoreTypes();
    RegisterUiTypes();

    // The sizes, scale factor and travel that Start works out, and the start point that
    // ShowJoystick records, are left out because those methods overwrite them. ShowJoystick and
    // OnValueChange are not offered either, so listeners for the joystick's value are added in
    // code.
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
    // The operation does more than set the isControlable field: it also captures the screen size
    // that Update divides by. The drag's own state, active and lastPointerPos, stays out because
    // it only has meaning while the pointer is down.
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
    // OnSkinChanged is registered as a field, so level data can give it listeners, unlike the
    // value events of Joystick and DragMove.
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
    // LoadSkin is the entry point for data; the LoadingSkin routine it starts is not offered. The
    // order of objectSkinners matters, since the first member's skin name decides whether a
    // requested skin is loaded at all.
    RegisterType<GroupObjectSkinner, Component>("GroupObjectSkinner")
        .Field("OnSkinChanged", &GroupObjectSkinner::OnSkinChanged)
        .Field("objectSkinners", &GroupObjectSkinner::objectSkinners)
        .Field("objectID", &GroupObjectSkinner::objectID)
        .Field("skinsPath", &GroupObjectSkinner::skinsPath)
        .Field("defaultSkin", &GroupObjectSkinner::defaultSkin)
        .Field("autoLoadSavedSkin", &GroupObjectSkinner::autoLoadSavedSkin)
        .Op("LoadSkin", &GroupObjectSkinner::LoadSkin);
    // A record and not a component, so no base type is named, as with FlashData and Tab further
    // down. It is nested inside SwitchSkins in C++, but its registered name is the short one.
    RegisterType<SwitchSkins::SwitchSkinsData>("SwitchSkinsData")
        .Field("targetSkin", &SwitchSkins::SwitchSkinsData::targetSkin)
        .Field("switchingSpeed", &SwitchSkins::SwitchSkinsData::switchingSpeed)
        .Field("switchingDuration", &SwitchSkins::SwitchSkinsData::switchingDuration);
    // The first three fields use the same strings as the record above; they are separate entries,
    // so renaming one does not rename the other.
    RegisterType<SwitchSkins, Component>("SwitchSkins")
        .Field("targetSkin", &SwitchSkins::targetSkin)
        .Field("switchingSpeed", &SwitchSkins::switchingSpeed)
        .Field("switchingDuration", &SwitchSkins::switchingDuration)
        .Field("originalMesh", &SwitchSkins::originalMesh)
        .Field("curSkin", &SwitchSkins::curSkin)
        .Field("meshRenderer", &SwitchSkins::meshRenderer)
        .Op("SwitchSkin", &SwitchSkins::SwitchSkin)
        .Op("Disable", &SwitchSkins::Disable);

    // The camera rig frames views with the camera and flashes an overlay image.
    RegisterEnum<CoveringType>("CoveringType", {{"FitInside", 0}, {"Envelope", 1}});
    // The pairs are written by hand, so a value added to Pivot needs a pair here too. Give it a
    // new number and leave 0 to 8 as they are, so that existing values keep their meaning.
    RegisterEnum<Pivot>("Pivot", {{"Center", 0},
                                  {"Top", 1},
                                  {"Bottom", 2},
                                  {"Left", 3},
                                  {"Right", 4},
                                  {"TopLeft", 5},
                                  {"TopRight", 6},
                                  {"BottomLeft", 7},
                                  {"BottomRight", 8}});
    // These numbers repeat the ones set in the enum's header and held in level data. Swapping them
    // would turn a stored 0, which keeps the field of view, into the mode that keeps the distance.
    RegisterEnum<AdaptionType>("AdaptionType", {{"Pos", 0}, {"FoV", 1}});
    // The five entries cover the whole record. It is registered ahead of GlobalCamManRelay, whose
    // flashData field has this type.
    RegisterType<FlashData>("FlashData")
        .Field("Color", &FlashData::Color)
        .Field("Power", &FlashData::Power)
        .Field("ShowDuration", &FlashData::ShowDuration)
        .Field("VisibleDuration", &FlashData::VisibleDuration)
        .Field("HideDuration", &FlashData::HideDuration);
    RegisterType<ZCameraView, Component>("ZCameraView")
        .Field("coveringType", &ZCameraView::coveringType)
        .Field("pivot", &ZCameraView::pivot)
        .Field("distanceFromCam", &ZCameraView::distanceFromCam)
        .Op("AlignWithMainCamera", &ZCameraView::AlignWithMainCamera)
        .Op("AlignCameraWithView", &ZCameraView::AlignCameraWithView);
    using CoverAtOnce = void (ZCamera::*)(ZCameraView*);
    using CoverOverTime = void (ZCamera::*)(ZCameraView*, float, float);
    // CoverView is overloaded, so its bare address would not say which version is meant. The casts
    // pick the one that takes just a view and the one that also takes two floats; both are
    // registered under one name and differ by their parameters.
    RegisterType<ZCamera, Component>("ZCamera")
        .Field("initialView", &ZCamera::initialView)
        .Field("camAdaptionType", &ZCamera::camAdaptionType)
        .Field("flasher", &ZCamera::flasher)
        .Op("CoverView", static_cast<CoverAtOnce>(&ZCamera::CoverView))
        .Op("CoverView", static_cast<CoverOverTime>(&ZCamera::CoverView))
        .Op("CoverViewEditor", &ZCamera::CoverViewEditor)
        .Op("Shake", &ZCamera::Shake);
    // The relay gives data an object to call, since GlobalCamMan has only static members. Flash
    // takes no argument and sends the flashData field, so two different flashes need two relays or
    // a change to that field between calls.
    RegisterType<GlobalCamManRelay, Component>("GlobalCamManRelay")
        .Field("flashData", &GlobalCamManRelay::flashData)
        .Op("ChangeView", &GlobalCamManRelay::ChangeView)
        .Op("Shake", &GlobalCamManRelay::Shake)
        .Op("Flash", &GlobalCamManRelay::Flash);

    // UI widgets. A pager's OnPageChanged is made anew when it initialises, so it takes
    // listeners added by code only and is not a level-data field.
    RegisterEnum<ScrollDirection>("ScrollDirection", {{"Horizontal", 0}, {"Vertical", 1}});
    RegisterType<PagedScrollRect, Component>("PagedScrollRect")
        .Field("pagesCount", &PagedScrollRect::pagesCount)
        .Field("scrollDirection", &PagedScrollRect::scrollDirection)
        .Field("pageChangePercentage", &PagedScrollRect::pageChangePercentage)
        .Field("changingPageDuration", &PagedScrollRect::changingPageDuration)
        .Field("forceStartPage", &PagedScrollRect::forceStartPage)
        .Field("startPageNumber", &PagedScrollRect::startPageNumber)
        .Op("GoToPage", &PagedScrollRect::GoToPage)
        .Op("GoToNextPage", &PagedScrollRect::GoToNextPage)
        .Op("GoToPreviousPage", &PagedScrollRect::GoToPreviousPage);
    // The base is Button and not Component, so Button has to be known first; that is one reason
    // RegisterUiTypes is called at the top. TabButton adds no fields or operations of its own.
    RegisterType<TabButton, Button>("TabButton");
    RegisterType<Tab>("Tab").Field("tabUIE", &Tab::tabUIE).Field("tabButton", &Tab::tabButton);
    // Both events are fields, so they must not be made anew at initialisation as the pager's event
    // is, or listeners set by level data would be lost.
    RegisterType<TabGroup, Component>("TabGroup")
        .Field("tabs", &TabGroup::tabs)
        .Field("defaultTabIndex", &TabGroup::defaultTabIndex)
        .Field("OnTabOpened", &TabGroup::OnTabOpened)
        .Field("OnTabClosed", &TabGroup::OnTabClosed)
        .Op("OpenTab", &TabGroup::OpenTab)
        .Op("OpenTabImmediate", &TabGroup::OpenTabImmediate);
    // Only fields are registered, so data can configure this component but has no operation to
    // call on it.
    RegisterType<SafeAreaManager, Component>("SafeAreaManager")
        .Field("safeAreaTransforms", &SafeAreaManager::safeAreaTransforms)
        .Field("fakeNotchInEditor", &SafeAreaManager::fakeNotchInEditor)
        .Field("fakeNotchSize", &SafeAreaManager::fakeNotchSize);
    // The interfaces this system calls, IZPointerEnter and IZPointerExit, need no entry because
    // they hold no data; a component that implements them is registered under its own type.
    RegisterType<ZPointerEventSystem3D, Component>("ZPointerEventSystem3D")
        .Field("detectMultipleObjects", &ZPointerEventSystem3D::detectMultipleObjects)
        .Field("maxMultipleObjects", &ZPointerEventSystem3D::maxMultipleObjects)
        .Field("detectableLayers", &ZPointerEventSystem3D::detectableLayers);
}

}  // namespace nw
