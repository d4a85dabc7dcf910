/*
 * Describes the hacking components to the type registry, giving each one a name, its base type and
 * the members that can be reached by name. One function does it all, in order: first the
 * registrations of the modules these types build on, then the devices, the panel with its pool and
 * manager, and last the small display helpers. A static flag makes repeated calls harmless, so
 * other registration functions can call it without knowing whether it has run.
 */
#include "game/hacking/GameHackingTypes.h"

#include "game/hacking/ClickableHackable.h"
#include "game/hacking/Hackable.h"
#include "game/hacking/HackableDynamic.h"
#include "game/hacking/HackingProgressFill.h"
#include "game/hacking/HackingSignAutoHide.h"
#include "game/hacking/HackingUIPanel.h"
#include "game/hacking/HackingUIPanelManager.h"
#include "game/level/GameLevelTypes.h"
#include "game/level/Player.h"
#include "game/services/GameServicesTypes.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/KitAudioTypes.h"
#include "kit/utilities/DynamicPool.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterGameHackingTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so that a registration leading back here returns at once instead
    // of recursing.
    done = true;
    RegisterGameLevelTypes();
    RegisterGameServicesTypes();
    RegisterKitAudioTypes();
    RegisterKitUtilitiesTypes();
    RegisterUiTypes();

    // The field is private; the class names this function as a friend so that its address can be
    // taken here. Moving the registration into another function would need a new friend
    // declaration.
    RegisterType<ClickableHackable, Component>("ClickableHackable")
        .Field("hackable", &ClickableHackable::hackable);

    // The quoted names identify the members outside C++, so renaming a member leaves its string as
    // it is unless the data using it changes too. Plain methods are added with Op; Hacking and
    // CheckToHackingUIPanel go through Routine.
    RegisterType<Hackable, Component>("Hackable")
        .Field("itemName", &Hackable::itemName)
        .Field("hackingTime", &Hackable::hackingTime)
        .Field("autoTurnOffDuration", &Hackable::autoTurnOffDuration)
        .Field("hackClickableTrigger", &Hackable::hackClickableTrigger)
        .Field("hackRangeTrigger", &Hackable::hackRangeTrigger)
        .Field("OnHack", &Hackable::OnHack)
        .Field("OnTurnedOff", &Hackable::OnTurnedOff)
        .Field("OnHackingStarted", &Hackable::OnHackingStarted)
        .Field("OnHackingCanceled", &Hackable::OnHackingCanceled)
        .Field("hackingUIPanelPoint", &Hackable::hackingUIPanelPoint)
        .Field("hackInProgressSFX", &Hackable::hackInProgressSFX)
        .Field("hackSuccessSFX", &Hackable::hackSuccessSFX)
        .Field("hackFailSFX", &Hackable::hackFailSFX)
        .Field("objectHackedSFX", &Hackable::objectHackedSFX)
        .Field("objectTurnedOffSFX", &Hackable::objectTurnedOffSFX)
        .Field("isHacked", &Hackable::isHacked)
        .Op("Hack", &Hackable::Hack)
        .Op("TurnOff", &Hackable::TurnOff)
        .Op("CheckPlayerAndDisplayUI", &Hackable::CheckPlayerAndDisplayUI)
        .Op("DisableUIAndClickable", &Hackable::DisableUIAndClickable)
        .Routine("Hacking", &Hackable::Hacking)
        .Routine("CheckToHackingUIPanel", &Hackable::CheckToHackingUIPanel);
    // Comes after Hackable, its base, and adds no fields or operations of its own.
    RegisterType<HackableDynamic, Hackable>("HackableDynamic");

    // The numbers are written out by hand and have to stay equal to those of the enum; a state
    // added there needs an entry here. It is registered ahead of the panel, which has a curState
    // field.
    RegisterEnum<HackingUIPanel::State>(
        "HackingUIPanel.State",
        {{"None", 0}, {"Hack", 1}, {"Hacking", 2}, {"Hacked", 3}, {"Canceled", 4}});
    RegisterType<HackingUIPanel, Component>("HackingUIPanel")
        .Field("hackBubbleTXT", &HackingUIPanel::hackBubbleTXT)
        .Field("hackProgressIMG", &HackingUIPanel::hackProgressIMG)
        .Field("HackBubbleUIE", &HackingUIPanel::HackBubbleUIE)
        .Field("HackingProgressUIE", &HackingUIPanel::HackingProgressUIE)
        .Field("HackingProgressBarUIE", &HackingUIPanel::HackingProgressBarUIE)
        .Field("HackingCanceledUIE", &HackingUIPanel::HackingCanceledUIE)
        .Field("HackedUIE", &HackingUIPanel::HackedUIE)
        .Field("OnHackButtonPresed", &HackingUIPanel::OnHackButtonPresed)
        .Field("curState", &HackingUIPanel::curState)
        .Field("deactivateWhenIdle", &HackingUIPanel::deactivateWhenIdle)
        .Op("HackButtonPressed", &HackingUIPanel::HackButtonPressed)
        .Op("HideHackUI", &HackingUIPanel::HideHackUI)
        .Op("DisplayHackSuccessful", &HackingUIPanel::DisplayHackSuccessful)
        .Op("DisplayHackCanceled", &HackingUIPanel::DisplayHackCanceled)
        .Op("DisplayHackingProgress", &HackingUIPanel::DisplayHackingProgress)
        .Op("DisplayHackBubble", &HackingUIPanel::DisplayHackBubble)
        .Op("ResetAll", &HackingUIPanel::ResetAll);

    // The pool is a type of its own, nested in the manager, and is registered before the manager
    // that exposes hackingUIPanelPool.
    RegisterDynamicPool<HackingUIPanel, HackingUIPanelManager::HackingUIPanelPool>(
        "HackingUIPanelPool");
    RegisterType<HackingUIPanelManager, Component>("HackingUIPanelManager")
        .Field("hackingUIPanelPool", &HackingUIPanelManager::hackingUIPanelPool);

    // This type and the next expose fields only, with no operation to call by name.
    RegisterType<HackingProgressFill, Component>("HackingProgressFill")
        .Field("image", &HackingProgressFill::image)
        .Field("element", &HackingProgressFill::element);
    RegisterType<HackingSignAutoHide, Component>("HackingSignAutoHide")
        .Field("element", &HackingSignAutoHide::element)
        .Field("visibleTime", &HackingSignAutoHide::visibleTime);
}

}  // namespace nw
