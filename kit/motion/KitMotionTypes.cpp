/*
 * Describes the motion types to the engine's type registry: the enum as name and number pairs,
 * records and components as names tied to member pointers, and methods as named operations. One
 * guarded function does it all in dependency order, with the types of other modules first, then
 * the enum and the small records, then the components. A base class is registered before the types
 * that name it as their base. The names are string literals, so renaming a C++ member leaves its
 * registered name unchanged until the literal is edited too.
 */
#include "kit/motion/KitMotionTypes.h"

#include "kit/motion/AnimationCurve.h"
#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/CustomParameters.h"
#include "kit/motion/EaseInOutBackParameters.h"
#include "kit/motion/EaseInOutElasticParameters.h"
#include "kit/motion/EaseInOutParameters.h"
#include "kit/motion/EasingEquationsParameters.h"
#include "kit/motion/EasingType.h"
#include "kit/motion/Keyframe.h"
#include "kit/motion/MotionBase.h"
#include "kit/motion/MotionType.h"
#include "kit/motion/ObjectMotion.h"
#include "kit/motion/RectToRect.h"
#include "kit/motion/ScaleMotion.h"
#include "kit/motion/ScaleMotionControl.h"
#include "kit/motion/ScaleToScaleMotion.h"
#include "kit/motion/ScalerMotion.h"
#include "kit/motion/TransToTransMotion.h"
#include "kit/motion/ZTweenPlayer.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterKitMotionTypes() {
    // A function-local static lasts for the whole process, so a second call returns at once and no
    // type is registered twice from here.
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a registration function that led back here would return
    // instead of recursing.
    done = true;
    // Component must be registered before CompactCouroutines derives from it.
    RegisterCoreTypes();
    // The cyclic motions use the animation wrap modes and the kit's float ranges; RectToRect
    // refers to UI rects.
    RegisterAnimationTypes();
    RegisterKitUtilitiesTypes();
    RegisterUiTypes();

    // The pairs are written by hand and have to be kept in step with MotionType; a kind added
    // there has no registered name until it gets a row here.
    RegisterEnum<MotionType>("MotionType", {{"Custom", 0},
                                            {"Linear", 1},
                                            {"EaseIn", 2},
                                            {"EaseOut", 3},
                                            {"EaseInOut", 4},
                                            {"EaseInBack", 5},
                                            {"EaseOutBack", 6},
                                            {"EaseInOutBack", 7},
                                            {"EaseInElastic", 8},
                                            {"EaseOutElastic", 9},
                                            {"EaseInOutElastic", 10},
                                            {"EaseInBounce", 11},
                                            {"EaseOutBounce", 12},
                                            {"EaseInOutBounce", 13}});

    // Records are registered before the records that hold them.
    RegisterType<Keyframe>("Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // The elements of keys are Keyframe records, which is why Keyframe comes first. Values stored
    // through this member pointer do not pass the sorting constructor, so they have to be in time
    // order already for Evaluate to find the right segment.
    RegisterType<AnimationCurve>("AnimationCurve").Field("keys", &AnimationCurve::keys);

    // Curve is held by value and starts as the straight line from (0, 0) to (1, 1), so a record
    // whose Curve is left alone still has a usable curve.
    RegisterType<CustomParameters>("CustomParameters").Field("Curve", &CustomParameters::Curve);
    // EasingPower is a 32-bit integer, unlike the float fields of the Back and Elastic records, so
    // it cannot hold a fractional power.
    RegisterType<EaseInOutParameters>("EaseInOutParameters")
        .Field("EasingPower", &EaseInOutParameters::EasingPower);
    RegisterType<EaseInOutBackParameters>("EaseInOutBackParameters")
        .Field("BackPower", &EaseInOutBackParameters::BackPower);
    // No range is attached to the field, so the data itself has to stay below 1: the period 1 -
    // ElasticityPower is 0.5 for the default 0.5 and would be 0 for 1.
    RegisterType<EaseInOutElasticParameters>("EaseInOutElasticParameters")
        .Field("ElasticityPower", &EaseInOutElasticParameters::ElasticityPower);

    // These four fields are shared pointers to the records registered above, not records held by
    // value as Curve is.
    RegisterType<EasingEquationsParameters>("EasingEquationsParameters")
        .Field("Custom", &EasingEquationsParameters::Custom)
        .Field("EaseInOut", &EasingEquationsParameters::EaseInOut)
        .Field("EaseInOutBack", &EasingEquationsParameters::EaseInOutBack)
        .Field("EaseInOutElastic", &EasingEquationsParameters::EaseInOutElastic);
    // Parameters is null in a default EasingType, so setting Easing alone is not enough; the
    // pointer has to be filled before the easing is used.
    RegisterType<EasingType>("EasingType")
        .Field("Easing", &EasingType::Easing)
        .Field("Parameters", &EasingType::Parameters);

    // The class has no fields and its operations are static, so just the name and the Component
    // base are recorded. A lookup by name has to use this exact spelling.
    RegisterType<CompactCouroutines, Component>("CompactCouroutines");
    RegisterType<ZTweenPlayer, Component>("ZTweenPlayer");

    // Registered without a base, unlike the components around it. One field has the same name as
    // the enum MotionType, and the qualified &MotionBase::MotionType selects the member.
    RegisterType<MotionBase>("MotionBase")
        .Field("Delay", &MotionBase::Delay)
        .Field("Duration", &MotionBase::Duration)
        .Field("MotionType", &MotionBase::MotionType)
        .Field("MotionTargetIsObjectInitialValue", &MotionBase::MotionTargetIsObjectInitialValue);
    // The second template argument links to MotionBase, whose four fields are registered just
    // above and are not repeated here.
    RegisterType<ScaleMotion, MotionBase>("ScaleMotion")
        .Field("TargetScale", &ScaleMotion::TargetScale);
    RegisterType<ScaleMotionControl, Component>("ScaleMotionControl")
        .Field("startVisible", &ScaleMotionControl::startVisible)
        .Field("showMotion", &ScaleMotionControl::showMotion)
        .Field("hideMotion", &ScaleMotionControl::hideMotion)
        .Op("Show", &ScaleMotionControl::Show)
        .Op("Hide", &ScaleMotionControl::Hide)
        .Op("SwitchVisibility", &ScaleMotionControl::SwitchVisibility);
    // Derives from Component and not from MotionBase, so it lists a duration and an easing of its
    // own.
    RegisterType<ScalerMotion, Component>("ScalerMotion")
        .Field("scaleDuration", &ScalerMotion::scaleDuration)
        .Field("easingType", &ScalerMotion::easingType)
        .Field("freezeX", &ScalerMotion::freezeX)
        .Field("freezeY", &ScalerMotion::freezeY)
        .Field("freezeZ", &ScalerMotion::freezeZ)
        .Op("ScaleToNormal", &ScalerMotion::ScaleToNormal)
        .Op("ScaleToZero", &ScalerMotion::ScaleToZero);

    // The fields and operations common to the cyclic motions are registered once here, ahead of
    // the two types below that name ObjectMotion as their base.
    RegisterType<ObjectMotion, Component>("ObjectMotion")
        .Field("playWhenEnabled", &ObjectMotion::playWhenEnabled)
        .Field("wrapMode", &ObjectMotion::wrapMode)
        .Field("easingType", &ObjectMotion::easingType)
        .Field("cycleDuration", &ObjectMotion::cycleDuration)
        .Field("firstCycleDelay", &ObjectMotion::firstCycleDelay)
        .Field("newCyclesDelay", &ObjectMotion::newCyclesDelay)
        .Op("Play", &ObjectMotion::Play)
        .Op("Stop", &ObjectMotion::Stop)
        .Op("SetPlayWhenEnabled", &ObjectMotion::SetPlayWhenEnabled)
        .Op("GoToNormalState", &ObjectMotion::GoToNormalState);
    RegisterType<ScaleToScaleMotion, ObjectMotion>("ScaleToScaleMotion")
        .Field("scaleA", &ScaleToScaleMotion::scaleA)
        .Field("scaleB", &ScaleToScaleMotion::scaleB);
    // Lists just what it adds to ObjectMotion; Play, Stop and the cycle timing are registered on
    // the base.
    RegisterType<TransToTransMotion, ObjectMotion>("TransToTransMotion")
        .Field("pointA", &TransToTransMotion::pointA)
        .Field("pointB", &TransToTransMotion::pointB)
        .Field("controlPosition", &TransToTransMotion::controlPosition)
        .Field("controlScale", &TransToTransMotion::controlScale)
        .Field("controlRotation", &TransToTransMotion::controlRotation);

    // GoToRect is overloaded, so its bare address would be ambiguous and each cast picks one
    // signature. Both go under the same name and differ by their arguments, (int) against (int,
    // float).
    RegisterType<RectToRect, Component>("RectToRect")
        .Field("rectsPlaces", &RectToRect::rectsPlaces)
        .Field("easingType", &RectToRect::easingType)
        .Field("duration", &RectToRect::duration)
        .Op("GoToRect", static_cast<void (RectToRect::*)(int)>(&RectToRect::GoToRect))
        .Op("GoToRect", static_cast<void (RectToRect::*)(int, float)>(&RectToRect::GoToRect));
}

}  // namespace nw
