/*
 * Describes the casual kit's enums, data structs, assets and components to the type registry,
 * giving each a name, its fields and the operations that can be called by name.
 * RegisterKitCasualTypes is the entry point: it registers the platform and kit types first, then
 * the consumable types, and finally the tutorial types through a helper. The strings are names of
 * their own, apart from the C++ identifiers, so renaming a member in code leaves its registered
 * name as it was. Members that are set up at run time are mostly left out.
 */
#include "kit/casual/KitCasualTypes.h"

#include <optional>

#include "kit/audio/KitAudioTypes.h"
#include "kit/casual/ChainCell.h"
#include "kit/casual/Consumable.h"
#include "kit/casual/ConsumableBar.h"
#include "kit/casual/ConsumableData.h"
#include "kit/casual/ConsumableIncreaseAnimationData.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/casual/GuideBox.h"
#include "kit/casual/HideStartBehaviour.h"
#include "kit/casual/HidingPosition.h"
#include "kit/casual/Highlighter.h"
#include "kit/casual/HighlighterCellChain.h"
#include "kit/casual/ListenToEvent.h"
#include "kit/casual/TutorialCycle.h"
#include "kit/casual/TutorialStep.h"
#include "kit/casual/Typewriter.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/motion/KitMotionTypes.h"
#include "kit/utilities/DynamicPool.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"

namespace nw {

namespace {

using AnimationData = ConsumableIncreaseAnimationData;

// The burst position is optional: null (or absent) for the canvas position, [x, y] for a
// screen point. The field codec has no optional values, so this field reads itself.
void AddShowingUnitsCustomPosition(TypeBuilder<AnimationData>& builder) {
    // The table is static because the FieldInfo built below keeps a pointer to it and is handed to
    // the registry; a local table would be gone once this function returned. The lambdas capture
    // nothing, so they convert to plain function pointers.
    static constexpr FieldOps ops{
        nullptr,
        [](const FieldInfo&, void* obj, const DataNode& node, LoadContext& ctx) {
            auto& target = static_cast<AnimationData*>(obj)->ShowingUnitsCustomPosition;
            // Null clears the optional even if it held a point before. It is not the same as [0,
            // 0], which is a real screen point and is stored as one.
            if (node.IsNull()) {
                target.reset();
                return;
            }
            // ReadValue fills a plain Vector2, so the value goes through a local that starts at
            // zero. Assigning it afterwards makes the optional hold a point for a node that is not
            // null.
            Vector2 value(0);
            ReadValue(node, value, ctx);
            target = value;
        },
        [](const FieldInfo&, void* dst, const void* src, const CloneContext&) {
            // Copies the optional as a whole, so an empty one stays empty in the clone. The value
            // holds no references to other objects, which is why the clone context is not used.
            static_cast<AnimationData*>(dst)->ShowingUnitsCustomPosition =
                static_cast<const AnimationData*>(src)->ShowingUnitsCustomPosition;
        }};
    // The entry is built by hand and added to the type's info directly, since the builder's Field
    // call would need a codec for the optional. Its name must be set here, as no member pointer is
    // passed along.
    FieldInfo field;
    field.name = "ShowingUnitsCustomPosition";
    field.ops = &ops;
    builder.GetInfo().AddField(std::move(field));
}

// Registers the types used by tutorials, the highlighter and guide box included. Enums come before
// ListenToEvent, which comes before TutorialStep and TutorialCycle, in keeping with the rule that
// types used by fields are registered first.
void RegisterTutorialTypes() {
    using casual::ListenToEvent;
    using casual::ResumingAction;
    using casual::SavingState;
    using casual::TutorialCycle;
    using casual::TutorialStep;

    // ShowHand has two overloads, so the cast picks the one that takes a UIRect; without it the
    // address would be ambiguous. HighlightUIObjects is not among the operations, and the list of
    // lifted entities and bgHidingDuration are not fields, because the highlighter fills them
    // itself while running.
    RegisterType<Highlighter, Component>("Highlighter")
        .Field("highlightLayerOrder", &Highlighter::highlightLayerOrder)
        .Field("bgUIE", &Highlighter::bgUIE)
        .Field("bgCanvas", &Highlighter::bgCanvas)
        .Field("pointingHandUIE", &Highlighter::pointingHandUIE)
        .Field("pointingCanvas", &Highlighter::pointingCanvas)
        .Op("Dehighlight", &Highlighter::Dehighlight)
        .Op("ClearHighlightedList", &Highlighter::ClearHighlightedList)
        .Op("ShowHand", static_cast<void (Highlighter::*)(UIRect*)>(&Highlighter::ShowHand))
        .Op("HideHand", &Highlighter::HideHand);
    // HideGuide is registered as an operation but ShowGuide, which needs a text and a position
    // index, is not. The order of positions matters, because ShowGuide picks a place by its index
    // in that list.
    RegisterType<GuideBox, Component>("GuideBox")
        .Field("boxUIE", &GuideBox::boxUIE)
        .Field("guideTXT", &GuideBox::guideTXT)
        .Field("positions", &GuideBox::positions)
        .Op("HideGuide", &GuideBox::HideGuide);
    RegisterType<Typewriter, Component>("Typewriter")
        .Field("textToType", &Typewriter::textToType)
        .Field("playOnStart", &Typewriter::playOnStart)
        .Field("startAfter", &Typewriter::startAfter)
        .Field("durationBetweenLetters", &Typewriter::durationBetweenLetters)
        .Field("clickSFX", &Typewriter::clickSFX)
        .Op("StartTyping", &Typewriter::StartTyping);
    // Only the two events are fields: a cell gets its index and sizes from the chain's Start
    // through Initialize. Calling Highlight or Dim on the cell itself bypasses the chain's
    // lastHighlightedCellIndex and its events, so use the chain's operations to keep those in
    // step.
    RegisterType<ChainCell, Component>("ChainCell")
        .Field("OnHighlight", &ChainCell::OnHighlight)
        .Field("OnDim", &ChainCell::OnDim)
        .Op("Highlight", &ChainCell::Highlight)
        .Op("Dim", &ChainCell::Dim);
    // The fields are the settings and events. The cells, their sizes, the direction and the last
    // highlighted index are left out because Start and the highlight calls work them out. Four of
    // the operations take a cell index, while DimLastHighlighted takes none.
    RegisterType<HighlighterCellChain, Component>("HighlighterCellChain")
        .Field("highlightHeightMultiplier", &HighlighterCellChain::highlightHeightMultiplier)
        .Field("highlightWidthMultiplier", &HighlighterCellChain::highlightWidthMultiplier)
        .Field("allowCellDeselection", &HighlighterCellChain::allowCellDeselection)
        .Field("oneCellAtATime", &HighlighterCellChain::oneCellAtATime)
        .Field("defaultCell", &HighlighterCellChain::defaultCell)
        .Field("OnCellHighlighted", &HighlighterCellChain::OnCellHighlighted)
        .Field("OnCellDimmed", &HighlighterCellChain::OnCellDimmed)
        .Op("HighlightCell", &HighlighterCellChain::HighlightCell)
        .Op("DimCell", &HighlighterCellChain::DimCell)
        .Op("SwitchCell", &HighlighterCellChain::SwitchCell)
        .Op("CellAction", &HighlighterCellChain::CellAction)
        .Op("DimLastHighlighted", &HighlighterCellChain::DimLastHighlighted);

    // The name and number pairs are written by hand, here and in the enums below. Nothing in these
    // calls ties a number to its enumerator, so adding or renumbering an enumerator needs the same
    // change in its list.
    RegisterEnum<ListenToEvent::AcceptedTypes>(
        "AcceptedTypes",
        {{"None", 0}, {"Void", 1}, {"Int", 2}, {"Float", 3}, {"String", 4}, {"Bool", 5}});
    RegisterEnum<ListenToEvent::NumberRelations>("NumberRelations", {{"Any", 0},
                                                                     {"Equals", 1},
                                                                     {"GreaterThan", 2},
                                                                     {"LessThan", 3},
                                                                     {"GreaterThanOrEqual", 4},
                                                                     {"LessThanOrEqual", 5}});
    // The strings are the registered names as they stand, "Contiains" included; changing a letter
    // changes the name that data has to use.
    RegisterEnum<ListenToEvent::StringRelations>(
        "StringRelations",
        {{"Any", 0}, {"Equals", 1}, {"Contiains", 2}, {"EndsWith", 3}, {"StartsWith", 4}});
    RegisterEnum<ListenToEvent::BoolRelations>("BoolRelations",
                                               {{"Any", 0}, {"True", 1}, {"False", 2}});
    // The third state has the number 3, the sum of OnActivation (1) and OnExecution (2), and its
    // name joins the two.
    RegisterEnum<SavingState>(
        "SavingState",
        {{"None", 0}, {"OnActivation", 1}, {"OnExecution", 2}, {"OnActivationAndExecution", 3}});
    // Here 3 is a choice of its own, Skip, and not 1 and 2 together.
    RegisterEnum<ResumingAction>(
        "ResumingAction", {{"None", 0}, {"Execute", 1}, {"ExecuteAndComplete", 2}, {"Skip", 3}});

    // ListenToEvent has no base type: it is registered as plain data, not as a component. It
    // carries settings for numbers, strings and bools side by side, along with selectedType.
    RegisterType<ListenToEvent>("ListenToEvent")
        .Field("Target", &ListenToEvent::Target)
        .Field("ComponentName", &ListenToEvent::ComponentName)
        .Field("EventName", &ListenToEvent::EventName)
        .Field("OnEventFulfilled", &ListenToEvent::OnEventFulfilled)
        .Field("numberRelation", &ListenToEvent::numberRelation)
        .Field("numberToCompareAgainst", &ListenToEvent::numberToCompareAgainst)
        .Field("stringRelation", &ListenToEvent::stringRelation)
        .Field("stringToCompareAgainst", &ListenToEvent::stringToCompareAgainst)
        .Field("boolRelation", &ListenToEvent::boolRelation)
        .Field("selectedType", &ListenToEvent::selectedType);
    // Also plain data without a base. The fields cover a step's start, its execution and its
    // completion, and the four events at the end are separate from ExecutionEvent and
    // CompletionEvent, so both groups must be kept when fields are added or moved.
    RegisterType<TutorialStep>("TutorialStep")
        .Field("guide", &TutorialStep::guide)
        .Field("savingState", &TutorialStep::savingState)
        .Field("AutomaticallyExecute", &TutorialStep::AutomaticallyExecute)
        .Field("ExecutionEvent", &TutorialStep::ExecutionEvent)
        .Field("onResuming", &TutorialStep::onResuming)
        .Field("useHighlighter", &TutorialStep::useHighlighter)
        .Field("gosToHighlight", &TutorialStep::gosToHighlight)
        .Field("pointAt", &TutorialStep::pointAt)
        .Field("guidePositionIndex", &TutorialStep::guidePositionIndex)
        .Field("dehighlight", &TutorialStep::dehighlight)
        .Field("hidePointer", &TutorialStep::hidePointer)
        .Field("hideGuideBox", &TutorialStep::hideGuideBox)
        .Field("autoCompleteAfter", &TutorialStep::autoCompleteAfter)
        .Field("CompletionEvent", &TutorialStep::CompletionEvent)
        .Field("OnActivate", &TutorialStep::OnActivate)
        .Field("OnExecuted", &TutorialStep::OnExecuted)
        .Field("OnCompleted", &TutorialStep::OnCompleted)
        .Field("OnResumed", &TutorialStep::OnResumed);
    // The game's level tutorial has a cycle of the same class name; it registers under its own.
    RegisterType<TutorialCycle, Component>("TutorialCycle")
        .Field("cycleID", &TutorialCycle::cycleID)
        .Field("tiedCycleID", &TutorialCycle::tiedCycleID)
        .Field("canRestartAfterCompletion", &TutorialCycle::canRestartAfterCompletion)
        .Field("activateByDefault", &TutorialCycle::activateByDefault)
        .Field("executionEvent", &TutorialCycle::executionEvent)
        .Field("steps", &TutorialCycle::steps)
        .Field("OnActivated", &TutorialCycle::OnActivated)
        .Field("OnExecuted", &TutorialCycle::OnExecuted)
        .Field("OnCompleted", &TutorialCycle::OnCompleted)
        .Field("OnNoNeedToActivate", &TutorialCycle::OnNoNeedToActivate)
        .Field("OnStepActivated", &TutorialCycle::OnStepActivated)
        .Field("OnStepExecuted", &TutorialCycle::OnStepExecuted)
        .Field("OnStepCompleted", &TutorialCycle::OnStepCompleted)
        .Op("Activate", &TutorialCycle::Activate)
        .Op("Execute", &TutorialCycle::Execute);
}

}  // namespace

void RegisterKitCasualTypes() {
    // The flag is set before any work, so a repeated call, even one made from within a
    // registration below, returns at once instead of registering types twice or recursing. It is a
    // plain bool without a lock, so calls must not overlap on different threads.
    static bool done = false;
    if (done) return;
    done = true;
    // Types used by the casual kit's fields come first: UI, easing, sounds, pools.
    RegisterCoreTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterKitUtilitiesTypes();
    RegisterKitMotionTypes();
    RegisterKitCoreTypes();
    RegisterKitAudioTypes();

    // These numbers match the enumerators in the two headers: AfterSelfShow and InPlace are 0,
    // AfterAllShow and Bar are 1. A change there must be repeated here.
    RegisterEnum<HideStartBehaviour>("HideStartBehaviour",
                                     {{"AfterSelfShow", 0}, {"AfterAllShow", 1}});
    RegisterEnum<HidingPosition>("HidingPosition", {{"InPlace", 0}, {"Bar", 1}});

    // ConsumableData is an asset that consumables refer to through Data. Its ID becomes the key in
    // ConsumablesManager's dictionary, so two listed consumables with the same ID leave only the
    // first registered. AddUnits reads MaximumAmount only when IsCapped is true.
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

    // The builder is kept in a variable because AddShowingUnitsCustomPosition takes it by
    // non-const reference and cannot be part of a Field chain. The chain therefore stops for that
    // call and goes on from the same variable.
    auto data = RegisterType<AnimationData>("ConsumableIncreaseAnimationData");
    data.Field("VisualsPer100Units", &AnimationData::VisualsPer100Units)
        .Field("MinimumVisualUnits", &AnimationData::MinimumVisualUnits)
        .Field("MaximumVisualUnits", &AnimationData::MaximumVisualUnits)
        .Field("ShowingAnimationStartDelay", &AnimationData::ShowingAnimationStartDelay);
    // Called at this point so that the field is added between ShowingAnimationStartDelay and
    // ShowingUnitsScale.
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

    // SetAmount is registered under the name of the method that ConsumablesManager calls for
    // changes without animation. Calling it changes what the bar is given, not the balance held by
    // the manager's consumable.
    RegisterType<ConsumableBar, Component>("ConsumableBar")
        .Field("amountTXT", &ConsumableBar::amountTXT)
        .Field("iconRT", &ConsumableBar::iconRT)
        .Field("curAmount", &ConsumableBar::curAmount)
        .Op("SetAmount", &ConsumableBar::SetAmount);

    // The pool type comes right before Consumable, whose AnimationUnitsPool is a pool field; Awake
    // initializes that pool after loading.
    RegisterDynamicPool<UIRect>("UIRectPool");
    // Consumable has no base type, and the manager holds its instances through shared pointers.
    // UnitsAnimator is not a field, since the manager initializes it in Awake and again in Start.
    RegisterType<Consumable>("Consumable")
        .Field("Data", &Consumable::Data)
        .Field("Bar", &Consumable::Bar)
        .Field("DefaultIncreaseAnimationData", &Consumable::DefaultIncreaseAnimationData)
        .Field("AnimationUnitsPool", &Consumable::AnimationUnitsPool)
        .Field("ReusePreviousUnits", &Consumable::ReusePreviousUnits)
        .Field("OutOfUnitsUIEGOverride", &Consumable::OutOfUnitsUIEGOverride);

    // consumablesDict is left out because Awake builds it from consumables; registering both would
    // give two sources for the same set. The order of the list matters, as the first entry with an
    // ID wins. The methods that change balances are not registered as operations.
    RegisterType<ConsumablesManager, Component>("ConsumablesManager")
        .Field("consumables", &ConsumablesManager::consumables)
        .Field("defaultOutOfUnitsUIEG", &ConsumablesManager::defaultOutOfUnitsUIEG);

    RegisterTutorialTypes();
}

}  // namespace nw
