#include "platform/base/Random.h"

namespace nw {

namespace {
// xorshift128: tiny, fast and identical on every platform, unlike std distributions.
struct State {
    std::uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
};
State& GetState() {
    static State s;
    return s;
}
}  // namespace

void Random::SetSeed(std::uint32_t seed) {
    State& s = GetState();
    // Spread the seed with splitmix so that nearby seeds give unrelated sequences.
    std::uint64_t v = seed;
    auto mix = [&v]() {
        v += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = v;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>(z ^ (z >> 31));
    };
    s.x = mix() | 1u;
    s.y = mix();
    s.z = mix();
    s.w = mix();
}

std::uint32_t Random::Next() {
    State& s = GetState();
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ (t ^ (t >> 8));
    return s.w;
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace nw
