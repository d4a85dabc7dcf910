/*
 * Forwards a tutorial cycle's step events to the analytics reporter. Awake finds the cycle and
 * adds one listener per event; the cycle's id and the reporter are looked up when an event
 * arrives.
 */
#include "game/tutorial/TutorialCycleAnalytics.h"

#include "game/services/AnalyticsReporter.h"
#include "kit/casual/TutorialCycle.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"

namespace nw {

void TutorialCycleAnalytics::Awake() {
    if (!cycle) cycle = GetEntity().GetComponent<casual::TutorialCycle>();
    casual::TutorialCycle* target = cycle.Get();
    if (!target) {
        Log::Warning("TutorialCycleAnalytics on \"" + GetEntity().GetPath() +
                     "\" has no tutorial cycle to report.");
        return;
    }
    target->OnStepActivated.AddListener(this, [this](int index) {
        casual::TutorialCycle* c = cycle.Get();
        // Resolved per event, so a reporter that appears after Awake is still used, and without
        // one the event is dropped silently.
        AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get();
        if (c && reporter) reporter->TutorialStepStarted(prefix, c->GetCycleID(), index);
    });
    target->OnStepCompleted.AddListener(this, [this](int index) {
        casual::TutorialCycle* c = cycle.Get();
        AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get();
        if (c && reporter) reporter->TutorialStepCompleted(prefix, c->GetCycleID(), index);
    });
}

}  // namespace nw
