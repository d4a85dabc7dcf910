/*
 * Publishes the kit's range records, event relay and vision cone to the type registry, pairing a
 * text name with each member pointer so that they can be reached by name. All of it happens in one
 * function, whose static flag lets the body run a single time. Order matters: a base is registered
 * before the type that names it, so the core types come first and FieldOfViewBase precedes the
 * kit's cone.
 */
#include "kit/utilities/KitUtilitiesTypes.h"

#include "kit/utilities/AnimationClipEventRedirector.h"
#include "kit/utilities/FloatRange.h"
#include "kit/utilities/IntRange.h"
#include "kit/utilities/KitZFieldOfView.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterKitUtilitiesTypes() {
    // Set before any registration starts, so a nested call made along the way returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    // Component must be registered before the relay derives from it.
    RegisterCoreTypes();

    // The quoted names are separate from the C++ identifiers: renaming a member leaves its
    // registered name, and data written with it, unchanged.
    RegisterType<FloatRange>("FloatRange")
        .Field("Min", &FloatRange::Min)
        .Field("Max", &FloatRange::Max);
    RegisterType<IntRange>("IntRange").Field("Min", &IntRange::Min).Field("Max", &IntRange::Max);

    using Relay = AnimationClipEventRedirector;
    // Slots 1 to 10 each need two entries, a Field for the event and an Op for the method; a new
    // slot must be added to both runs.
    RegisterType<Relay, Component>("AnimationClipEventRedirector")
        .Field("OnEvent1", &Relay::OnEvent1)
        .Field("OnEvent2", &Relay::OnEvent2)
        .Field("OnEvent3", &Relay::OnEvent3)
        .Field("OnEvent4", &Relay::OnEvent4)
        .Field("OnEvent5", &Relay::OnEvent5)
        .Field("OnEvent6", &Relay::OnEvent6)
        .Field("OnEvent7", &Relay::OnEvent7)
        .Field("OnEvent8", &Relay::OnEvent8)
        .Field("OnEvent9", &Relay::OnEvent9)
        .Field("OnEvent10", &Relay::OnEvent10)
        .Op("Event1", &Relay::Event1)
        .Op("Event2", &Relay::Event2)
        .Op("Event3", &Relay::Event3)
        .Op("Event4", &Relay::Event4)
        .Op("Event5", &Relay::Event5)
        .Op("Event6", &Relay::Event6)
        .Op("Event7", &Relay::Event7)
        .Op("Event8", &Relay::Event8)
        .Op("Event9", &Relay::Event9)
        .Op("Event10", &Relay::Event10);

    // Both vision cones share their fields; the game registers its own ZFieldOfView under that
    // name, so the kit's is "KitZFieldOfView".
    RegisterType<FieldOfViewBase, Component>("FieldOfViewBase")
        .Field("blocksVision", &FieldOfViewBase::blocksVision)
        .Field("detectables", &FieldOfViewBase::detectables)
        .Field("fov", &FieldOfViewBase::fov)
        .Field("distance", &FieldOfViewBase::distance)
        .Field("rays", &FieldOfViewBase::rays)
        .Op("SetFOV", &FieldOfViewBase::SetFOV)
        .Op("SetDistance", &FieldOfViewBase::SetDistance);
    // Only the two events are listed, as the shared fields and operations come from the base
    // registered just above.
    RegisterType<kit::ZFieldOfView, FieldOfViewBase>("KitZFieldOfView")
        .Field("OnSightEnter", &kit::ZFieldOfView::OnSightEnter)
        .Field("OnSightExit", &kit::ZFieldOfView::OnSightExit);
}

}  // namespace nw
