/*
 * Describes the level tutorial to the type registry: the step record, the cycle that runs steps,
 * and two components that each have a cycle field. The types of the casual kit, guards, services
 * and hacking are registered first. Two classes are called TutorialCycle, so the level's own one
 * goes under a different registry name, which level data must use.
 */
#include "game/tutorial/GameTutorialTypes.h"

#include "game/guards/GameGuardsTypes.h"
#include "game/hacking/GameHackingTypes.h"
#include "game/hacking/Hackable.h"
#include "game/services/GameServicesTypes.h"
#include "game/triggers/CustomTrigger.h"
#include "game/tutorial/HackBubbleSpotlight.h"
#include "game/tutorial/TutorialCycle.h"
#include "game/tutorial/TutorialCycleAnalytics.h"
#include "game/tutorial/TutorialElement.h"
#include "kit/casual/KitCasualTypes.h"
#include "kit/casual/TutorialCycle.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

void RegisterGameTutorialTypes() {
    static bool done = false;
    if (done) return;
    // Set before the other registrations are called, so a call that came back here would end at
    // once.
    done = true;
    RegisterKitCasualTypes();
    RegisterGameGuardsTypes();
    RegisterGameServicesTypes();
    RegisterGameHackingTypes();

    using level_tutorial::TutorialCycle;
    using level_tutorial::TutorialElement;
    // A plain record without a Component base, registered ahead of the cycle that has the
    // tutorialElements field.
    RegisterType<TutorialElement>("TutorialElement")
        .Field("UIEGList", &TutorialElement::UIEGList)
        .Field("tutorialEntities", &TutorialElement::tutorialEntities)
        .Field("stepTrigger", &TutorialElement::stepTrigger)
        .Field("completeTrigger", &TutorialElement::completeTrigger)
        .Field("RepeatInCycle", &TutorialElement::RepeatInCycle)
        .Field("RepeatOnCycleRestart", &TutorialElement::RepeatOnCycleRestart);
    // The casual kit's cycle holds the name "TutorialCycle".
    RegisterType<TutorialCycle, Component>("LevelTutorialCycle")
        .Field("restartOnComplete", &TutorialCycle::restartOnComplete)
        .Field("tutorialElements", &TutorialCycle::tutorialElements)
        .Op("CompleteStep", &TutorialCycle::CompleteStep)
        .Op("StartStep", &TutorialCycle::StartStep)
        .Op("TutorialComplete", &TutorialCycle::TutorialComplete);

    // This type and the next register fields but no operations, so level data can set them up but
    // has no method of theirs to call by name.
    RegisterType<TutorialCycleAnalytics, Component>("TutorialCycleAnalytics")
        .Field("cycle", &TutorialCycleAnalytics::cycle)
        .Field("prefix", &TutorialCycleAnalytics::prefix);
    RegisterType<HackBubbleSpotlight, Component>("HackBubbleSpotlight")
        .Field("hackable", &HackBubbleSpotlight::hackable)
        .Field("cycle", &HackBubbleSpotlight::cycle)
        .Field("stepIndex", &HackBubbleSpotlight::stepIndex)
        .Field("OnBubbleShown", &HackBubbleSpotlight::OnBubbleShown);
}

}  // namespace nw
