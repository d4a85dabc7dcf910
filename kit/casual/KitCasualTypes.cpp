#include "kit/casual/KitCasualTypes.h"

#include <optional>

#include "kit/audio/KitAudioTypes.h"
#include "kit/casual/Consumable.h"
#include "kit/casual/ConsumableBar.h"
#include "kit/casual/ConsumableData.h"
#include "kit/casual/ConsumableIncreaseAnimationData.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/casual/HideStartBehaviour.h"
#include "kit/casual/HidingPosition.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/motion/KitMotionTypes.h"
#include "kit/utilities/DynamicPool.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiTypes.h"

namespace nw {

namespace {

using AnimationData = ConsumableIncreaseAnimationData;

// The burst position is optional: null (or absent) for the canvas position, [x, y] for a
// screen point. The field codec has no optional values, so this field reads itself.
void AddShowingUnitsCustomPosition(TypeBuilder<AnimationData>& builder) {
    FieldInfo field;
    field.name = "ShowingUnitsCustomPosition";
    field.read = [](void* obj, const DataNode& node, LoadContext& ctx) {
        auto& target = static_cast<AnimationData*>(obj)->ShowingUnitsCustomPosition;
        if (node.IsNull()) {
            target.reset();
            return;
        }
        Vector2 value(0);
        ReadValue(node, value, ctx);
        target = value;
    };
    field.copy = [](void* dst, const void* src, const CloneContext&) {
        static_cast<AnimationData*>(dst)->ShowingUnitsCustomPosition =
            static_cast<const AnimationData*>(src)->ShowingUnitsCustomPosition;
    };
    builder.GetInfo().AddField(std::move(field));
}

}  // namespace

void RegisterKitCasualTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Types used by the casual kit's fields come first: UI, easing, sounds, pools.
    RegisterCoreTypes();
    RegisterUiTypes();
    RegisterKitUtilitiesTypes();
    RegisterKitMotionTypes();
    RegisterKitCoreTypes();
    RegisterKitAudioTypes();

    RegisterEnum<HideStartBehaviour>("HideStartBehaviour",
                                     {{"AfterSelfShow", 0}, {"AfterAllShow", 1}});
    RegisterEnum<HidingPosition>("HidingPosition", {{"InPlace", 0}, {"Bar", 1}});

    RegisterType<ConsumableData, Asset>("ConsumableData")
        .Field("ID", &ConsumableData::ID)
        .Field("DisplayName", &ConsumableData::DisplayName)
        .Field("Icon", &ConsumableData::Icon)
        .Field("StartingValue", &ConsumableData::StartingValue)
        .Field("IsRechargeable", &ConsumableData::IsRechargeable)
        .Field("ChargingDuration", &ConsumableData::ChargingDuration)
        .Field("ChargeAmount", &ConsumableData::ChargeAmount)
        .Field("IsCapped", &ConsumableData::IsCapped)
        .Field("MaximumAmount", &ConsumableData::MaximumAmount);

    auto data = RegisterType<AnimationData>("ConsumableIncreaseAnimationData");
    data.Field("VisualsPer100Units", &AnimationData::VisualsPer100Units)
        .Field("MinimumVisualUnits", &AnimationData::MinimumVisualUnits)
        .Field("MaximumVisualUnits", &AnimationData::MaximumVisualUnits)
        .Field("ShowingAnimationStartDelay", &AnimationData::ShowingAnimationStartDelay);
    AddShowingUnitsCustomPosition(data);
    data.Field("ShowingUnitsScale", &AnimationData::ShowingUnitsScale)
        .Field("ShowingSignleUnitDuration", &AnimationData::ShowingSignleUnitDuration)
        .Field("ShowingUnitsInterval", &AnimationData::ShowingUnitsInterval)
        .Field("ShowingUnitsRadiusPercentage", &AnimationData::ShowingUnitsRadiusPercentage)
        .Field("ShowEasingType", &AnimationData::ShowEasingType)
        .Field("UnitsHideStartBehaviour", &AnimationData::UnitsHideStartBehaviour)
        .Field("HidingUnitsDelay", &AnimationData::HidingUnitsDelay)
        .Field("HidingUnitsInterval", &AnimationData::HidingUnitsInterval)
        .Field("MoveToBar", &AnimationData::MoveToBar)
        .Field("ReachBarUnitsScale", &AnimationData::ReachBarUnitsScale)
        .Field("HidingUnitsMovementDuration", &AnimationData::HidingUnitsMovementDuration)
        .Field("HidingSignleUnitDuration", &AnimationData::HidingSignleUnitDuration)
        .Field("MoveEasingType", &AnimationData::MoveEasingType)
        .Field("HideEasingType", &AnimationData::HideEasingType)
        .Field("BarInreasingColor", &AnimationData::BarInreasingColor)
        .Field("BarUnitIconIncreaseScale", &AnimationData::BarUnitIconIncreaseScale)
        .Field("SingleUnitShowAC", &AnimationData::SingleUnitShowAC)
        .Field("SingleUnitMoveAC", &AnimationData::SingleUnitMoveAC)
        .Field("SingleUnitHideAC", &AnimationData::SingleUnitHideAC)
        .Field("SingleUnitSoundSkips", &AnimationData::SingleUnitSoundSkips)
        .Field("GroupShowAC", &AnimationData::GroupShowAC)
        .Field("GroupMoveAC", &AnimationData::GroupMoveAC)
        .Field("GroupHideAC", &AnimationData::GroupHideAC);

    RegisterType<ConsumableBar, Component>("ConsumableBar")
        .Field("amountTXT", &ConsumableBar::amountTXT)
        .Field("iconRT", &ConsumableBar::iconRT)
        .Field("curAmount", &ConsumableBar::curAmount)
        .Op("SetAmount", &ConsumableBar::SetAmount);

    RegisterDynamicPool<UIRect>("UIRectPool");
    RegisterType<Consumable>("Consumable")
        .Field("Data", &Consumable::Data)
        .Field("Bar", &Consumable::Bar)
        .Field("DefaultIncreaseAnimationData", &Consumable::DefaultIncreaseAnimationData)
        .Field("AnimationUnitsPool", &Consumable::AnimationUnitsPool)
        .Field("ReusePreviousUnits", &Consumable::ReusePreviousUnits)
        .Field("OutOfUnitsUIEGOverride", &Consumable::OutOfUnitsUIEGOverride);

    RegisterType<ConsumablesManager, Component>("ConsumablesManager")
        .Field("consumables", &ConsumablesManager::consumables)
        .Field("defaultOutOfUnitsUIEG", &ConsumablesManager::defaultOutOfUnitsUIEG);
}

}  // namespace nw
