#pragma once
// The engine's random generator. Headless runs seed it from --seed so that a run can
// be replayed exactly; every random draw of the kits and the game goes through it.

#include <cstdint>

#include "platform/base/Math.h"

namespace nw {

class Random {
public:
    // Restarts the sequence from seed.
    static void SetSeed(std::uint32_t seed);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    // Uniform float in [min, max], both ends included (min > max is allowed and mirrored).
    static float Range(float min, float max);
    // Uniform int in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform point inside the unit sphere.
    static Vector3 InsideUnitSphere();
    // Uniform point inside the unit circle.
    static Vector2 InsideUnitCircle();

private:
    static std::uint32_t Next();
};

}  // namespace nw
