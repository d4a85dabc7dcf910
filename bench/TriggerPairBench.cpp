// Cost of the trigger pairs in a physics step, beside the same world without its triggers in the
// same iteration. The world: a floor, 120 static trigger volumes over a 60 x 60 area (the
// level's alarm zones, doors and pick-ups), 30 kinematic guard capsules that walk through them
// with a trigger sphere each, and 60 dynamic crates resting (soon asleep) inside volumes.
// Counter ratio: the step of the world with triggers over the step of the world without them;
// trigger_ns is the difference per step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int VolumeCount = 120;
constexpr int GuardCount = 30;
constexpr int CrateCount = 60;
constexpr float Dt = 0.02f;

nw::ColliderDesc Box(std::uint64_t id, const nw::Vector3& position, const nw::Vector3& size,
                     nw::BodyHandle body = {}) {
    nw::ColliderDesc d;
    d.shape = nw::ColliderDesc::Shape::Box;
    d.size = size;
    d.userId = id;
    d.body = body;
    d.pose.position = position;
    return d;
}

struct Level {
    explicit Level(bool withTriggers) {
        std::uint64_t id = 1;
        world.AddCollider(Box(id++, {0, -0.5f, 0}, {60, 1, 60}));
        auto spot = [](int i, int n) {
            const float x = -27.0f + 54.0f * static_cast<float>(i % n) / static_cast<float>(n - 1);
            const float z = -27.0f + 54.0f * static_cast<float>(i / n) / static_cast<float>(n - 1);
            return nw::Vector3(x, 0.0f, z);
        };
        if (withTriggers) {
            for (int i = 0; i < VolumeCount; ++i) {
                nw::ColliderDesc d = Box(id++, spot(i, 11) + nw::Vector3(0, 1, 0), {3, 2, 3});
                d.isTrigger = true;
                world.AddCollider(d);
            }
        }
        for (int i = 0; i < CrateCount; ++i) {
            nw::BodyDesc b;
            b.pose.position = spot(i * 2, 11) + nw::Vector3(0.3f, 0.45f, 0.2f);
            const nw::BodyHandle crate = world.AddBody(b);
            world.AddCollider(Box(id++, {0, 0, 0}, {0.8f, 0.8f, 0.8f}, crate));
        }
        for (int i = 0; i < GuardCount; ++i) {
            nw::BodyDesc b;
            b.isKinematic = true;
            b.pose.position = spot(i * 4, 11) + nw::Vector3(1.2f, 1.0f, 0);
            guards.push_back(world.AddBody(b));
            nw::ColliderDesc capsule;
            capsule.shape = nw::ColliderDesc::Shape::Capsule;
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            capsule.userId = id++;
            capsule.body = guards.back();
            world.AddCollider(capsule);
            if (withTriggers) {
                nw::ColliderDesc sense;
                sense.shape = nw::ColliderDesc::Shape::Sphere;
                sense.radius = 1.5f;
                sense.isTrigger = true;
                sense.userId = id++;
                sense.body = guards.back();
                world.AddCollider(sense);
            }
        }
        // Let the crates settle and fall asleep.
        for (int i = 0; i < 200; ++i) world.Step(Dt);
    }

    // Walks every guard along a circle and steps once.
    void Step() {
        ++step;
        for (std::size_t g = 0; g < guards.size(); ++g) {
            const float angle = 0.01f * static_cast<float>(step) + static_cast<float>(g);
            nw::PhysicsPose pose = world.GetPose(guards[g]);
            pose.position += nw::Vector3(std::cos(angle), 0, std::sin(angle)) * 0.06f;
            world.MoveBody(guards[g], pose);
        }
        world.Step(Dt);
    }

    nw::PhysicsWorld world;
    std::vector<nw::BodyHandle> guards;
    int step = 0;
};

double Nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

void BM_StepWithTriggerPairs(benchmark::State& state) {
    Level with(true);
    Level without(false);
    double withNanos = 0;
    double withoutNanos = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        with.Step();
        const auto middle = Clock::now();
        without.Step();
        const auto end = Clock::now();
        withNanos += Nanos(middle - start);
        withoutNanos += Nanos(end - middle);
        events += with.world.GetTriggerEvents().size();
    }
    // The trigger events of a fresh level over 300 steps, folded into one number, so that runs
    // of different builds can show they report the same events.
    Level check(true);
    std::uint64_t digest = 1469598103934665603ull;
    for (int i = 0; i < 300; ++i) {
        check.Step();
        for (const nw::TriggerEvent& e : check.world.GetTriggerEvents()) {
            for (std::uint64_t v : {static_cast<std::uint64_t>(e.kind), e.triggerId, e.otherId}) {
                digest = (digest ^ v) * 1099511628211ull;
            }
        }
    }
    state.counters["event_digest_low"] = static_cast<double>(digest & 0xffffff);
    const double steps = static_cast<double>(state.iterations());
    state.counters["ratio"] = withNanos / withoutNanos;
    state.counters["trigger_ns"] = (withNanos - withoutNanos) / steps;
    state.counters["events_per_step"] = static_cast<double>(events) / steps;
}
BENCHMARK(BM_StepWithTriggerPairs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
