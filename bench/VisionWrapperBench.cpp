// A guard's vision sweep through the game's own wrapper (nw::Physics over the physics
// subsystem and its collider components), against two baselines timed in the same
// iteration over the same rays: the wrapper's own single nearest-hit casts, one per ray, and
// plain Bullet ray tests in a bare collision world holding the same shapes. Every ray's
// answers are compared: the fan and the single casts must hit the same collider at the same
// distance, and plain Bullet the same entity at the same distance within its margin. (Bullet's
// convex cast also reports the odd grazing hit a few centimetres off a box's corner, where
// the exact test rightly misses: one ray in the 630 of this level.)
//
// The level: 400 static boxes (outer walls, inner walls, turned obstacles over 60 x 60 m) and
// a player capsule on a kinematic body; 30 guards, each casting the 21 rays of a 90-degree
// cone of range 10 from eye height. Counters: fan_vs_bullet and fan_vs_singles (time ratios),
// mismatches_* (rays whose answers differ; 0 expected). Run by hand in a release build.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kArea = 60.0f;
constexpr int kStaticBoxes = 400;
constexpr int kInnerWalls = 60;
constexpr int kGuards = 30;
constexpr float kEyeHeight = 1.0f;
constexpr float kFov = 90.0f;
constexpr int kSteps = 20;
constexpr float kRange = 10.0f;
constexpr int kWallLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr std::uint32_t kSightMask =
    (1u << kWallLayer) | (1u << kObstacleLayer) | (1u << kPlayerLayer);
constexpr float kDegToRad = 0.017453292f;
// Bullet casts rays against convex shapes with their collision margin (0.04 m by default), so
// its distances to boxes come out up to a few centimetres short of the exact ones.
constexpr float kBulletSlack = 0.05f;

// The same shapes in a bare Bullet collision world.
class BareWorld {
public:
    BareWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {}

    // Adds a copy of entity's shape; hits on it report entity.
    void Add(std::unique_ptr<btCollisionShape> shape, const nw::Vector3& position, float yaw,
             int layer, const nw::Entity& entity) {
        auto object = std::make_unique<btCollisionObject>();
        object->setUserPointer(const_cast<nw::Entity*>(&entity));
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(position.x, position.y, position.z));
        pose.setRotation(btQuaternion(btVector3(0, 1, 0), yaw * kDegToRad));
        object->setWorldTransform(pose);
        object->setCollisionShape(shape.get());
        world_.addCollisionObject(object.get(), static_cast<int>(1u << layer), -1);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
    }
    struct Hit {
        const nw::Entity* entity;
        float distance;
    };
    // The nearest hit along the ray, if any.
    std::optional<Hit> Raycast(const nw::Vector3& from, const nw::Vector3& direction) const {
        const btVector3 a(from.x, from.y, from.z);
        const btVector3 b = a + btVector3(direction.x, direction.y, direction.z) * kRange;
        btCollisionWorld::ClosestRayResultCallback callback(a, b);
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = static_cast<int>(kSightMask);
        world_.rayTest(a, b, callback);
        if (!callback.hasHit()) return std::nullopt;
        return Hit{static_cast<const nw::Entity*>(callback.m_collisionObject->getUserPointer()),
                   callback.m_closestHitFraction * kRange};
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    mutable btCollisionWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

struct Guard {
    nw::Vector3 eye;
    std::vector<nw::Vector3> rays;
};

std::vector<nw::Vector3> Cone(float heading) {
    std::vector<nw::Vector3> rays;
    for (int i = 0; i <= kSteps; ++i) {
        const float theta = (heading - kFov * 0.5f + kFov / kSteps * i) * kDegToRad;
        rays.emplace_back(std::sin(theta), 0.0f, std::cos(theta));
    }
    return rays;
}

// The engine with its physics subsystem, the level as entities with collider components, and
// the bare Bullet copy.
class Level {
public:
    Level() {
        nw::EngineOptions options;
        options.assetsDir = NW_SOURCE_ASSETS_DIR;
        engine_ = std::make_unique<nw::Engine>(options);
        nw::InstallPhysics(*engine_);
        std::mt19937 rng(20240611);
        auto uniform = [&rng](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        int boxes = 0;
        auto box = [&](const nw::Vector3& position, const nw::Vector3& size, float yaw, int layer) {
            nw::Entity& e = nw::Entity::Create("Box " + std::to_string(boxes++));
            e.SetLayer(layer);
            e.GetTransform().SetPosition(position);
            e.GetTransform().SetRotation(nw::AngleAxis(yaw, {0, 1, 0}));
            e.AddComponent<nw::BoxCollider>()->SetSize(size);
            bare_.Add(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f),
                      position, yaw, layer, e);
        };
        const float half = kArea * 0.5f;
        box({half, 1.5f, 0}, {kArea, 3, 0.5f}, 0, kWallLayer);
        box({half, 1.5f, kArea}, {kArea, 3, 0.5f}, 0, kWallLayer);
        box({0, 1.5f, half}, {0.5f, 3, kArea}, 0, kWallLayer);
        box({kArea, 1.5f, half}, {0.5f, 3, kArea}, 0, kWallLayer);
        for (int i = 0; i < kInnerWalls; ++i) {
            const float yaw =
                uniform(0, 1) < 0.8f ? (uniform(0, 1) < 0.5f ? 0.0f : 90.0f) : uniform(0, 180);
            box({uniform(3, kArea - 3), 1.5f, uniform(3, kArea - 3)}, {uniform(3, 10), 3, 0.3f},
                yaw, kWallLayer);
        }
        while (boxes < kStaticBoxes) {
            const float height = uniform(0.5f, 2.5f);
            box({uniform(1, kArea - 1), height * 0.5f, uniform(1, kArea - 1)},
                {uniform(0.4f, 2), height, uniform(0.4f, 2)}, uniform(0, 360), kObstacleLayer);
        }
        nw::Entity& player = nw::Entity::Create("Player");
        player.SetLayer(kPlayerLayer);
        player.GetTransform().SetPosition({half, 1.0f, half});
        player.AddComponent<nw::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = player.AddComponent<nw::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        bare_.Add(std::make_unique<btCapsuleShape>(0.4f, 1.0f), {half, 1.0f, half}, 0, kPlayerLayer,
                  player);
        engine_->RunFrame();

        while (guards_.size() < kGuards) {
            const bool nearPlayer = guards_.size() % 5 == 0;
            const nw::Vector3 eye =
                nearPlayer ? nw::Vector3(half + uniform(-6, 6), kEyeHeight, half + uniform(-6, 6))
                           : nw::Vector3(uniform(2, kArea - 2), kEyeHeight, uniform(2, kArea - 2));
            if (!nw::Physics::OverlapSphere(eye, 0.4f).empty()) continue;
            const float heading =
                nearPlayer ? std::atan2(half - eye.x, half - eye.z) / kDegToRad : uniform(0, 360);
            guards_.push_back({eye, Cone(heading)});
        }
    }

    const std::vector<Guard>& GetGuards() const { return guards_; }
    const BareWorld& GetBare() const { return bare_; }

private:
    std::unique_ptr<nw::Engine> engine_;
    BareWorld bare_;
    std::vector<Guard> guards_;
};

using Clock = std::chrono::steady_clock;

double Nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

void BM_VisionFanThroughTheWrapper(benchmark::State& state) {
    static Level level;
    std::vector<std::optional<nw::RaycastHit>> fan;
    std::vector<std::optional<nw::RaycastHit>> singles(kSteps + 1);
    std::vector<std::optional<BareWorld::Hit>> bullet(kSteps + 1);
    double fanNanos = 0, singleNanos = 0, bulletNanos = 0;
    std::int64_t rays = 0, hits = 0, vsSingles = 0, vsBullet = 0;
    for (auto _ : state) {
        for (const Guard& guard : level.GetGuards()) {
            const auto t0 = Clock::now();
            nw::Physics::RaycastFan(guard.eye, guard.rays, kRange, kSightMask,
                                    nw::QueryTriggerInteraction::UseGlobal, fan);
            const auto t1 = Clock::now();
            for (std::size_t i = 0; i < guard.rays.size(); ++i) {
                nw::RaycastHit hit;
                if (nw::Physics::Raycast(guard.eye, guard.rays[i], hit, kRange, kSightMask)) {
                    singles[i] = hit;
                } else {
                    singles[i].reset();
                }
            }
            const auto t2 = Clock::now();
            for (std::size_t i = 0; i < guard.rays.size(); ++i) {
                bullet[i] = level.GetBare().Raycast(guard.eye, guard.rays[i]);
            }
            const auto t3 = Clock::now();
            fanNanos += Nanos(t1 - t0);
            singleNanos += Nanos(t2 - t1);
            bulletNanos += Nanos(t3 - t2);
            for (std::size_t i = 0; i < guard.rays.size(); ++i) {
                ++rays;
                hits += fan[i].has_value();
                const bool sameAsSingle =
                    fan[i].has_value() == singles[i].has_value() &&
                    (!fan[i] || (fan[i]->collider == singles[i]->collider &&
                                 std::abs(fan[i]->distance - singles[i]->distance) <= 1e-4f));
                const bool sameAsBullet =
                    fan[i].has_value() == bullet[i].has_value() &&
                    (!fan[i] || (fan[i]->entity == bullet[i]->entity &&
                                 std::abs(fan[i]->distance - bullet[i]->distance) <= kBulletSlack));
                vsSingles += !sameAsSingle;
                vsBullet += !sameAsBullet;
            }
        }
    }
    state.counters["fan_vs_bullet"] = bulletNanos > 0 ? fanNanos / bulletNanos : 0;
    state.counters["fan_vs_singles"] = singleNanos > 0 ? fanNanos / singleNanos : 0;
    state.counters["mismatches_bullet"] = static_cast<double>(vsBullet);
    state.counters["mismatches_singles"] = static_cast<double>(vsSingles);
    state.counters["hit_share"] = rays > 0 ? static_cast<double>(hits) / rays : 0;
}
BENCHMARK(BM_VisionFanThroughTheWrapper)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
