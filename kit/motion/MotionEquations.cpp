/*
 * Turns linear progress into eased progress with pure functions that share no mutable state. The
 * two GetEaseFloat overloads are the entry for motions: the one taking an EasingType supplies
 * default parameters where needed and forwards to the other, which picks the formula by kind. The
 * in-out variants squeeze an ease-in into the first half and an ease-out into the second, so both
 * halves have to agree at t = 0.5.
 */
#include "kit/motion/MotionEquations.h"

#include <cmath>

namespace nw {

namespace {
// Single-precision constants, so that results match the float arithmetic bit for bit.
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kBackInOutScale = 1.525f;
constexpr float kBounce = 7.5625f;

float Pow(float x, float y) {
    return std::pow(x, y);
}

// Phase shift of the elastic easings: a quarter of the period.
float ElasticShift(float period) {
    // A quarter period puts the sine at -1 where its argument t or u is 0, which makes the elastic
    // curves meet their end values there. A period of 0.8 gives a shift of 0.2.
    return period / kTwoPi * kHalfPi;
}
}  // namespace

float MotionEquations::Custom(float t, const AnimationCurve& curve) {
    return curve.Evaluate(t);
}

float MotionEquations::Linear(float t) {
    return t;
}

float MotionEquations::EaseIn(float t, std::int32_t power) {
    return Pow(t, static_cast<float>(power));
}

float MotionEquations::EaseOut(float t, std::int32_t power) {
    // The base t - 1 is negative before the end, so an odd power gives a negative result, and fabs
    // removes the sign. At t = 0.5, power 3 gives 1 - 0.125 = 0.875 and power 2 gives 1 - 0.25 =
    // 0.75.
    return 1.0f - std::fabs(Pow(t - 1.0f, static_cast<float>(power)));
}

float MotionEquations::EaseInOut(float t, std::int32_t power) {
    float p = static_cast<float>(power);
    // With power 2, t = 0.25 gives 0.5 * 0.25 = 0.125, and t = 0.75 takes the other branch for 0.5
    // * 0.75 + 0.5 = 0.875.
    if (t < 0.5f) return 0.5f * Pow(2.0f * t, p);
    return 0.5f * (1.0f - std::fabs(Pow(2.0f * t - 2.0f, p))) + 0.5f;
}

float MotionEquations::EaseInBack(float t, float magnitude) {
    // For a positive magnitude the result is negative until t reaches magnitude / (magnitude + 1).
    // With magnitude 1 and t = 0.25 it is 0.0625 * (0.5 - 1) = -0.03125.
    return t * t * ((magnitude + 1.0f) * t - magnitude);
}

float MotionEquations::EaseOutBack(float t, float magnitude) {
    float u = t - 1.0f;
    // EaseInBack turned around both axes, that is 1 - EaseInBack(1 - t), with u running from -1 to
    // 0.
    return u * u * ((magnitude + 1.0f) * u + magnitude) + 1.0f;
}

float MotionEquations::EaseInOutBack(float t, float magnitude) {
    float s = kBackInOutScale * magnitude;
    float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
    float v = u - 2.0f;
    // At t = 0.5, v is -1 and the bracket comes to -1 + 2 = 1, so this half starts at 0.5 for any
    // magnitude.
    return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
}

float MotionEquations::EaseInElastic(float t, float magnitude) {
    // At t = 0 the formula would leave a remainder of up to 2^-10 instead of 0, so the ends are
    // returned directly.
    if (t == 0.0f || t == 1.0f) return t;
    // A larger magnitude shortens the period and packs in more swings: 0.7 gives 0.3. The period
    // is a divisor below, so magnitude 1 lies outside the usable range.
    float p = 1.0f - magnitude;
    float s = ElasticShift(p);
    float u = t - 1.0f;
    return -(Pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
}

float MotionEquations::EaseOutElastic(float t, float magnitude) {
    if (t == 0.0f || t == 1.0f) return t;
    float p = 1.0f - magnitude;
    float s = ElasticShift(p);
    return Pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float MotionEquations::EaseInOutElastic(float t, float magnitude) {
    if (t == 0.0f || t == 1.0f) return t;
    float p = 1.0f - magnitude;
    float s = ElasticShift(p);
    float u = 2.0f * t - 1.0f;
    float a = (u - s) * kTwoPi / p;
    // At t = 0.5, u is 0 and the sine is -1, so both branches give 0.5 and the curve has no jump.
    if (2.0f * t < 1.0f) return -0.5f * Pow(2.0f, 10.0f * u) * std::sin(a);
    return 0.5f * Pow(2.0f, -10.0f * u) * std::sin(a) + 1.0f;
}

float MotionEquations::EaseInBounce(float t) {
    return 1.0f - EaseOutBounce(1.0f - t);
}

float MotionEquations::EaseOutBounce(float t) {
    // The factor is 2.75 squared, so this parabola reaches 1 at t = 1 / 2.75. The next one falls
    // to 0.75 at its middle and climbs back by 7.5625 * (0.5 / 2.75)^2 = 0.25.
    if (t < 1.0f / 2.75f) return kBounce * t * t;
    if (t < 2.0f / 2.75f) {
        float u = t - 1.5f / 2.75f;
        return kBounce * u * u + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        float u = t - 2.25f / 2.75f;
        return kBounce * u * u + 0.9375f;
    }
    float u = t - 2.625f / 2.75f;
    return kBounce * u * u + 0.984375f;
}

float MotionEquations::EaseInOutBounce(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - EaseOutBounce(1.0f - 2.0f * t));
    return 0.5f * EaseOutBounce(2.0f * t - 1.0f) + 0.5f;
}

float MotionEquations::GetEaseFloat(float t, MotionType type, const EasingEquationsParameters& p) {
    // Records are normally never null; falling back to defaults keeps a bad setup from crashing.
    static const CustomParameters kCustom;
    static const EaseInOutParameters kEaseInOut;
    static const EaseInOutBackParameters kBack;
    static const EaseInOutElasticParameters kElastic;
    const CustomParameters& custom = p.Custom ? *p.Custom : kCustom;
    // Each record falls back on its own, so one null record leaves the values of the others in
    // use.
    const std::int32_t power = (p.EaseInOut ? *p.EaseInOut : kEaseInOut).EasingPower;
    const float back = (p.EaseInOutBack ? *p.EaseInOutBack : kBack).BackPower;
    const float elastic = (p.EaseInOutElastic ? *p.EaseInOutElastic : kElastic).ElasticityPower;

    switch (type) {
        case MotionType::Custom:
            return Custom(t, custom.Curve);
        case MotionType::Linear:
            return Linear(t);
        case MotionType::EaseIn:
            return EaseIn(t, power);
        case MotionType::EaseOut:
            return EaseOut(t, power);
        case MotionType::EaseInOut:
            return EaseInOut(t, power);
        case MotionType::EaseInBack:
            return EaseInBack(t, back);
        case MotionType::EaseOutBack:
            return EaseOutBack(t, back);
        case MotionType::EaseInOutBack:
            return EaseInOutBack(t, back);
        case MotionType::EaseInElastic:
            return EaseInElastic(t, elastic);
        case MotionType::EaseOutElastic:
            return EaseOutElastic(t, elastic);
        case MotionType::EaseInOutElastic:
            return EaseInOutElastic(t, elastic);
        case MotionType::EaseInBounce:
            return EaseInBounce(t);
        case MotionType::EaseOutBounce:
            return EaseOutBounce(t);
        case MotionType::EaseInOutBounce:
            return EaseInOutBounce(t);
    }
    // Reached when type holds a number that is no enumerator, which its fixed underlying type
    // allows.
    return 0.0f;
}

float MotionEquations::GetEaseFloat(float t, const EasingType& easingType) {
    static const EasingEquationsParameters kDefaults;
    return GetEaseFloat(t, easingType.Easing,
                        easingType.Parameters ? *easingType.Parameters : kDefaults);
}

}  // namespace nw
