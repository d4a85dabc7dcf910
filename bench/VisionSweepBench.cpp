// Cost of a guard's vision sweep: the 21 nearest-hit rays of a 90-degree cone of 20 steps and
// range 10, cast from eye height through a level of 400 static colliders (outer walls, inner
// walls and turned obstacles over a 60 x 60 area) plus a player capsule on a body.
// BM_PlainRaycasts21 casts them one PhysicsWorld::Raycast at a time; BM_FanSweep21 casts them as
// one PhysicsWorld::RaycastFan. Its counter ratio is its time per sweep over the plain casts'
// time measured in the same run. BM_Frame30Guards is one frame of 30 guards sweeping.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float Area = 60.0f;
constexpr int ColliderCount = 400;  // static ones; the player capsule comes on top
constexpr int InnerWallCount = 60;
constexpr int GuardCount = 30;
constexpr float EyeHeight = 1.0f;
constexpr float Fov = 90.0f;
constexpr int Steps = 20;
constexpr float Distance = 10.0f;
constexpr int WallLayer = 8;
constexpr int ObstacleLayer = 9;
constexpr int PlayerLayer = 10;
constexpr std::uint32_t SightMask = (1u << WallLayer) | (1u << ObstacleLayer) | (1u << PlayerLayer);
constexpr float DegToRad = 0.017453292f;

// The same static boxes and player capsule in a bare Bullet collision world, for the baseline
// of plain nearest-hit Bullet ray casts.
class BareBullet {
public:
    BareBullet() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {}
    void AddBox(const nw::Vector3& position, const nw::Vector3& size, float yawDegrees, int layer) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        Add(*shapes.back(), position, yawDegrees, layer);
    }
    void AddCapsule(const nw::Vector3& position, float radius, float height, int layer) {
        shapes.push_back(std::make_unique<btCapsuleShape>(radius, height - 2 * radius));
        Add(*shapes.back(), position, 0, layer);
    }
    // Nearest hit along one ray, as a plain Bullet ray test does it.
    bool Raycast(const nw::Vector3& from, const nw::Vector3& direction, float distance,
                 std::uint32_t mask) const {
        btVector3 a(from.x, from.y, from.z);
        btVector3 b = a + btVector3(direction.x, direction.y, direction.z) * distance;
        btCollisionWorld::ClosestRayResultCallback callback(a, b);
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = static_cast<int>(mask);
        world.rayTest(a, b, callback);
        return callback.hasHit();
    }

private:
    void Add(btCollisionShape& shape, const nw::Vector3& position, float yawDegrees, int layer) {
        auto object = std::make_unique<btCollisionObject>();
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(position.x, position.y, position.z));
        pose.setRotation(btQuaternion(btVector3(0, 1, 0), yawDegrees * 0.017453292f));
        object->setWorldTransform(pose);
        object->setCollisionShape(&shape);
        world.addCollisionObject(object.get(), static_cast<int>(1u << layer), -1);
        objects.push_back(std::move(object));
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    mutable btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

struct Guard {
    nw::Vector3 position;
    std::vector<nw::Vector3> directions;
};

class Level {
public:
    Level() {
        std::mt19937 rng(20240611);
        auto uniform = [&rng](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        std::uint64_t id = 1;
        auto add = [&](const nw::Vector3& position, const nw::Vector3& size, float yaw, int layer) {
            nw::ColliderDesc d;
            d.size = size;
            d.layer = layer;
            d.userId = id++;
            d.pose.position = position;
            d.pose.rotation = nw::AngleAxis(yaw, {0, 1, 0});
            world.AddCollider(d);
            bare.AddBox(position, size, yaw, layer);
        };
        // Outer walls.
        const float half = Area * 0.5f;
        add({half, 1.5f, 0}, {Area, 3, 0.5f}, 0, WallLayer);
        add({half, 1.5f, Area}, {Area, 3, 0.5f}, 0, WallLayer);
        add({0, 1.5f, half}, {0.5f, 3, Area}, 0, WallLayer);
        add({Area, 1.5f, half}, {0.5f, 3, Area}, 0, WallLayer);
        // Inner walls, mostly along the axes.
        for (int i = 0; i < InnerWallCount; ++i) {
            const float yaw =
                uniform(0, 1) < 0.8f ? (uniform(0, 1) < 0.5f ? 0.0f : 90.0f) : uniform(0, 180);
            add({uniform(3, Area - 3), 1.5f, uniform(3, Area - 3)}, {uniform(3, 10), 3, 0.3f}, yaw,
                WallLayer);
        }
        // Obstacles: crates, pillars and low boxes, turned at random.
        while (id <= ColliderCount) {
            const float height = uniform(0.5f, 2.5f);
            add({uniform(1, Area - 1), height * 0.5f, uniform(1, Area - 1)},
                {uniform(0.4f, 2), height, uniform(0.4f, 2)}, uniform(0, 360), ObstacleLayer);
        }
        // The player: a capsule on a kinematic body.
        nw::BodyDesc body;
        body.pose.position = {half, 1.0f, half};
        body.isKinematic = true;
        nw::ColliderDesc capsule;
        capsule.shape = nw::ColliderDesc::Shape::Capsule;
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.layer = PlayerLayer;
        capsule.userId = id++;
        capsule.body = world.AddBody(body);
        world.AddCollider(capsule);
        bare.AddCapsule(body.pose.position, capsule.radius, capsule.height, PlayerLayer);
        world.Step(0.02f);

        // Guards stand in free spots, some of them near the player so that it is in sight.
        while (guards.size() < GuardCount) {
            const bool nearPlayer = guards.size() % 5 == 0;
            const nw::Vector3 spot =
                nearPlayer ? nw::Vector3(half + uniform(-6, 6), EyeHeight, half + uniform(-6, 6))
                           : nw::Vector3(uniform(2, Area - 2), EyeHeight, uniform(2, Area - 2));
            if (!world.OverlapSphere(spot, 0.4f).empty()) continue;
            const float heading =
                nearPlayer ? std::atan2(half - spot.x, half - spot.z) / DegToRad : uniform(0, 360);
            guards.push_back({spot, Fan(heading)});
        }
    }

    // The rays of a vision cone facing heading degrees (clockwise from +Z).
    static std::vector<nw::Vector3> Fan(float heading) {
        std::vector<nw::Vector3> directions;
        const float step = Fov / Steps;
        for (int i = 0; i <= Steps; ++i) {
            const float theta = (heading - Fov * 0.5f + step * i) * DegToRad;
            directions.emplace_back(std::sin(theta), 0.0f, std::cos(theta));
        }
        return directions;
    }

    // One guard's sweep as separate casts; returns the number of rays that hit.
    int PlainSweep(const Guard& guard) const {
        int hits = 0;
        for (const nw::Vector3& direction : guard.directions) {
            const auto hit = world.Raycast(guard.position, direction, Distance, SightMask);
            benchmark::DoNotOptimize(hit);
            hits += hit.has_value();
        }
        return hits;
    }

    // One guard's sweep as separate plain Bullet ray tests; returns the number of rays that hit.
    int BulletSweep(const Guard& guard) const {
        int hits = 0;
        for (const nw::Vector3& direction : guard.directions) {
            hits += bare.Raycast(guard.position, direction, Distance, SightMask);
        }
        return hits;
    }

    // One guard's sweep as one fan; returns the number of rays that hit.
    int FanSweep(const Guard& guard) {
        world.RaycastFan(guard.position, guard.directions, Distance, SightMask,
                         nw::QueryTriggerPolicy::UseGlobal, hits);
        int count = 0;
        for (const auto& hit : hits) count += hit.has_value();
        benchmark::DoNotOptimize(hits.data());
        return count;
    }

    nw::PhysicsWorld world;
    BareBullet bare;
    std::vector<Guard> guards;

private:
    std::vector<std::optional<nw::RayHit>> hits;
};

Level& TheLevel() {
    static Level level;
    return level;
}

double g_plainNanosPerSweep = 0;

double NanosPer(std::chrono::steady_clock::duration elapsed, std::int64_t count) {
    return count == 0 ? 0.0 : std::chrono::duration<double, std::nano>(elapsed).count() / count;
}

// Time per sweep of the plain casts over all guards in turn, outside any benchmark loop.
double MeasurePlainSweep(Level& level) {
    const int rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const Guard& g : level.guards) level.PlainSweep(g);
    }
    return NanosPer(std::chrono::steady_clock::now() - start, rounds * GuardCount);
}

void BM_PlainRaycasts21(benchmark::State& state) {
    Level& level = TheLevel();
    std::size_t next = 0;
    std::int64_t hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hits += level.PlainSweep(level.guards[next]);
        next = (next + 1) % level.guards.size();
    }
    g_plainNanosPerSweep = NanosPer(std::chrono::steady_clock::now() - start, state.iterations());
    state.counters["hits_per_sweep"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainRaycasts21)->Unit(benchmark::kMicrosecond);

// The same 21 directions as plain nearest-hit casts of a bare Bullet world (Bullet's own,
// inexact ray test), with the fan's cost relative to them.
void BM_BulletRaycasts21(benchmark::State& state) {
    Level& level = TheLevel();
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits += level.BulletSweep(level.guards[next]);
        next = (next + 1) % level.guards.size();
    }
    state.counters["hits_per_sweep"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletRaycasts21)->Unit(benchmark::kMicrosecond);

void BM_FanSweep21(benchmark::State& state) {
    Level& level = TheLevel();
    // Run alone (filtered): measure the baseline here, outside the timed loop.
    if (g_plainNanosPerSweep == 0) g_plainNanosPerSweep = MeasurePlainSweep(level);
    std::size_t next = 0;
    std::int64_t hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hits += level.FanSweep(level.guards[next]);
        next = (next + 1) % level.guards.size();
    }
    const double nanos = NanosPer(std::chrono::steady_clock::now() - start, state.iterations());
    state.counters["ratio"] = nanos / g_plainNanosPerSweep;
    state.counters["hits_per_sweep"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FanSweep21)->Unit(benchmark::kMicrosecond);

void BM_Frame30Guards(benchmark::State& state) {
    Level& level = TheLevel();
    if (g_plainNanosPerSweep == 0) g_plainNanosPerSweep = MeasurePlainSweep(level);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Guard& g : level.guards) level.FanSweep(g);
    }
    const double nanos = NanosPer(std::chrono::steady_clock::now() - start, state.iterations());
    state.counters["guards"] = GuardCount;
    // The same frame with plain casts, from the per-sweep baseline.
    state.counters["vs_plain_frame"] = nanos / (g_plainNanosPerSweep * GuardCount);
}
BENCHMARK(BM_Frame30Guards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
