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
#include "kit/motion/MotionType.h"
#include "kit/motion/ZTweenPlayer.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterKitMotionTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Component must be registered before CompactCouroutines derives from it.
    RegisterCoreTypes();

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
    RegisterType<AnimationCurve>("AnimationCurve").Field("keys", &AnimationCurve::keys);

    RegisterType<CustomParameters>("CustomParameters").Field("Curve", &CustomParameters::Curve);
    RegisterType<EaseInOutParameters>("EaseInOutParameters")
        .Field("EasingPower", &EaseInOutParameters::EasingPower);
    RegisterType<EaseInOutBackParameters>("EaseInOutBackParameters")
        .Field("BackPower", &EaseInOutBackParameters::BackPower);
    RegisterType<EaseInOutElasticParameters>("EaseInOutElasticParameters")
        .Field("ElasticityPower", &EaseInOutElasticParameters::ElasticityPower);

    RegisterType<EasingEquationsParameters>("EasingEquationsParameters")
        .Field("Custom", &EasingEquationsParameters::Custom)
        .Field("EaseInOut", &EasingEquationsParameters::EaseInOut)
        .Field("EaseInOutBack", &EasingEquationsParameters::EaseInOutBack)
        .Field("EaseInOutElastic", &EasingEquationsParameters::EaseInOutElastic);
    RegisterType<EasingType>("EasingType")
        .Field("Easing", &EasingType::Easing)
        .Field("Parameters", &EasingType::Parameters);

    RegisterType<CompactCouroutines, Component>("CompactCouroutines");
    RegisterType<ZTweenPlayer, Component>("ZTweenPlayer");
}

}  // namespace nw
