// Cost of one physics step with trigger delivery: 50 dynamic spheres crossing a grid of 200
// static trigger boxes, through PhysicsWorld and through a bare Bullet world built the same way.
// The service's counter vs_bare_bullet is its time per step over the bare world's.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr int GridX = 20;
constexpr int GridZ = 10;
constexpr float Spacing = 2.0f;
// Neighbouring boxes leave gaps of 2.0 - 1.6 = 0.4, narrower than a sphere's 0.6 diameter. Even
// midway between four boxes the nearest corners are about 0.28 away, less than BodyRadius, so a
// sphere within the grid always overlaps some trigger.
constexpr float TriggerSize = 1.6f;
constexpr int BodyCount = 50;
constexpr float BodyRadius = 0.3f;
constexpr float Speed = 3.0f;
constexpr float Dt = 0.02f;
// The centre of the last box on each axis: 19 * 2 = 38 in x and 9 * 2 = 18 in z, with the first
// box centred on 0.
constexpr float MaxX = (GridX - 1) * Spacing;
constexpr float MaxZ = (GridZ - 1) * Spacing;

struct Start {
    float x, z, vx, vz;
};

// Spread over the grid with fixed pseudo-random directions, identical for both worlds.
std::vector<Start> Starts() {
    std::vector<Start> starts;
    for (int i = 0; i < BodyCount; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;
        // The remainder wraps each start into the grid: for i = 6, x is 43.86 - 38 = 5.86 and z is
        // 19.02 - 18 = 1.02. Cosine and sine of one angle give every body the same starting speed
        // of 3, or 0.06 per step.
        starts.push_back({std::fmod(i * 7.31f, MaxX), std::fmod(i * 3.17f, MaxZ),
                          Speed * std::cos(angle), Speed * std::sin(angle)});
    }
    return starts;
}

// Keeps a body inside the grid by reversing its velocity at the edges.
bool Bounce(float x, float z, float& vx, float& vz) {
    bool changed = false;
    // A body can overshoot the edge by part of a step, so the sign of its velocity is tested too.
    // At x = -0.03 with vx = -2 it turns to 2; if it is still outside on the next step it is left
    // alone, where a test of position only would turn it outwards again.
    if ((x < 0 && vx < 0) || (x > MaxX && vx > 0)) {
        vx = -vx;
        changed = true;
    }
    if ((z < 0 && vz < 0) || (z > MaxZ && vz > 0)) {
        vz = -vz;
        changed = true;
    }
    return changed;
}

// Zero means not measured yet. The bare benchmark is registered first so that, in a full run, its
// last measurement is here when the service's benchmark divides by it.
double g_bareNanosPerStep = 0;

class BareWorld {
public:
    BareWorld()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, 0, 0));
        for (int x = 0; x < GridX; ++x) {
            for (int z = 0; z < GridZ; ++z) {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(&triggerShape);
                // Overlaps with the spheres are still detected, but the boxes do not push them
                // away.
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
                object->getWorldTransform().setOrigin(btVector3(x * Spacing, 0, z * Spacing));
                // Bullet keeps the raw pointer, which stays valid when the unique_ptr moves into
                // the vector.
                world.addCollisionObject(object.get());
                triggers.push_back(std::move(object));
            }
        }
        btVector3 inertia;
        bodyShape.calculateLocalInertia(1, inertia);
        for (const Start& s : Starts()) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bodyShape, inertia);
            // With no motion state given, Bullet takes the body's starting pose from this
            // transform.
            info.m_startWorldTransform.setOrigin(btVector3(s.x, 0, s.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setLinearVelocity(btVector3(s.vx, 0, s.vz));
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }

    ~BareWorld() {
        // The world does not own its objects, and the vectors are destroyed before it, so
        // everything is taken out while it still exists.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& t : triggers) world.removeCollisionObject(t.get());
    }

    void Step() {
        for (auto& b : bodies) {
            btVector3 v = b->getLinearVelocity();
            const btVector3& p = b->getCenterOfMassPosition();
            float vx = v.x(), vz = v.z();
            if (Bounce(p.x(), p.z(), vx, vz)) b->setLinearVelocity(btVector3(vx, 0, vz));
        }
        // Zero substeps makes Bullet advance by exactly Dt in a single step. Otherwise it would
        // cut time into its default 1/60 s steps, and 0.02 s is 1.2 of those, so calls would
        // differ in work.
        world.stepSimulation(Dt, 0);
    }

private:
    // Declaration order matters: the world holds pointers to the four members above it, so they
    // must be built before it and destroyed after it. The shapes likewise outlive the objects that
    // share them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape triggerShape{btVector3(TriggerSize / 2, 1.0f, TriggerSize / 2)};
    btSphereShape bodyShape{BodyRadius};
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

class ServiceWorld {
public:
    ServiceWorld() {
        world.SetGravity({0, 0, 0});
        // Boxes take ids 1 to 200 and spheres 201 to 250, so no two colliders share one.
        std::uint64_t id = 1;
        for (int x = 0; x < GridX; ++x) {
            for (int z = 0; z < GridZ; ++z) {
                nw::ColliderDesc d;
                d.size = {TriggerSize, 2.0f, TriggerSize};
                d.isTrigger = true;
                d.userId = id++;
                d.pose.position = {x * Spacing, 0, z * Spacing};
                world.AddCollider(d);
            }
        }
        for (const Start& s : Starts()) {
            nw::BodyDesc bd;
            bd.pose.position = {s.x, 0, s.z};
            bd.linearVelocity = {s.vx, 0, s.vz};
            // Matches the bare bodies, which keep Bullet's default of no damping.
            bd.angularDrag = 0;
            nw::BodyHandle body = world.AddBody(bd);
            nw::ColliderDesc d;
            d.shape = nw::ColliderDesc::Shape::Sphere;
            d.radius = BodyRadius;
            d.userId = id++;
            d.body = body;
            world.AddCollider(d);
            bodies.push_back(body);
        }
    }

    // Returns the number of trigger events delivered by the step.
    std::size_t Step() {
        for (nw::BodyHandle b : bodies) {
            nw::Vector3 v = world.GetLinearVelocity(b);
            const nw::Vector3 p = world.GetPose(b).position;
            if (Bounce(p.x, p.z, v.x, v.z)) world.SetLinearVelocity(b, {v.x, 0, v.z});
        }
        world.Step(Dt);
        std::size_t delivered = 0;
        // Reading each event keeps the cost of fetching them inside the measured step.
        for (const nw::TriggerEvent& e : world.GetTriggerEvents()) {
            benchmark::DoNotOptimize(e.otherId);
            ++delivered;
        }
        return delivered;
    }

private:
    nw::PhysicsWorld world;
    std::vector<nw::BodyHandle> bodies;
};

double NanosPerStep(std::chrono::steady_clock::duration elapsed, benchmark::IterationCount n) {
    return n == 0 ? 0.0 : std::chrono::duration<double, std::nano>(elapsed).count() / n;
}

void BM_BareBulletStep(benchmark::State& state) {
    BareWorld world;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.Step();
    g_bareNanosPerStep = NanosPerStep(std::chrono::steady_clock::now() - start, state.iterations());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsWorldStep(benchmark::State& state) {
    if (g_bareNanosPerStep == 0) {
        // Run alone (filtered): measure the baseline here, outside the timed loop.
        BareWorld bare;
        // 500 steps are 10 simulated seconds. The bare world is gone again before the service's
        // world is built, and the result is kept for later runs of this function.
        const int steps = 500;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) bare.Step();
        g_bareNanosPerStep = NanosPerStep(std::chrono::steady_clock::now() - start, steps);
    }
    ServiceWorld world;
    std::size_t events = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) events += world.Step();
    const double nanos = NanosPerStep(std::chrono::steady_clock::now() - start, state.iterations());
    // A step of 30 µs against a bare 20 µs gives 1.5.
    state.counters["vs_bare_bullet"] = nanos / g_bareNanosPerStep;
    state.counters["events_per_step"] =
        static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
