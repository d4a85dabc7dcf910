/*
 * Filters trigger entries by tag, passes the checkpoint's number to the reporter if there is one,
 * and switches its entity off either way.
 */
#include "game/services/AnalyticsCheckPoint.h"

#include "game/services/AnalyticsReporter.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace nw {

void AnalyticsCheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.GetEntity().CompareTag("Player")) return;
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get()) {
        reporter->CheckPointReached(cpNumber);
    }
    GetEntity().SetActive(false);
}

}  // namespace nw
