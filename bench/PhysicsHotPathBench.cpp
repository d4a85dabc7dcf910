// Two per-ray costs of the vision sweeps, each beside its former way in the same iteration:
// BM_AttachedRigidbody asks a collider three levels below its body for the body (as every ray
// hit does) through the remembered answer, and by walking the parents and their components as
// it was done before; BM_SweepVertices turns the 21 ray ends of a sweep into the eye's space
// with the matrix inverted once, and with an inversion per ray. Counter ratio: the new way's
// time over the former way's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using Clock = std::chrono::steady_clock;

double Nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// The lookup as it was: the nearest active and enabled body on the entity or its parents.
nw::Rigidbody* WalkToBody(const nw::Collider& collider) {
    for (const nw::Entity* e = &collider.GetEntity(); e; e = e->GetParent()) {
        for (nw::Rigidbody* body : e->GetComponents<nw::Rigidbody>()) {
            if (body->IsActiveAndEnabled() && !body->IsDestroying()) return body;
        }
    }
    return nullptr;
}

// An engine with physics over a car: a body at the root, three levels of children with a few
// colliders each, and the collider a ray would hit at the bottom.
struct Car {
    Car() {
        nw::EngineOptions options;
        options.assetsDir = std::filesystem::temp_directory_path().string();
        engine = std::make_unique<nw::Engine>(options);
        nw::InstallPhysics(*engine);
        nw::Entity* parent = &nw::Entity::Create("car");
        parent->AddComponent<nw::Rigidbody>();
        for (int level = 0; level < 3; ++level) {
            nw::Entity& child = nw::Entity::Create("part", parent);
            child.GetTransform().SetLocalPosition(nw::Vector3(0.5f, 0.2f, 0.1f));
            child.AddComponent<nw::SphereCollider>();
            child.AddComponent<nw::SphereCollider>()->SetIsTrigger(true);
            parent = &child;
        }
        hit = parent->AddComponent<nw::BoxCollider>();
        engine->RunFrame();
    }
    std::unique_ptr<nw::Engine> engine;
    nw::Collider* hit = nullptr;
};

void BM_AttachedRigidbody(benchmark::State& state) {
    Car car;
    constexpr int Calls = 64;
    double cached = 0;
    double walked = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < Calls; ++i) benchmark::DoNotOptimize(car.hit->GetAttachedRigidbody());
        auto middle = Clock::now();
        for (int i = 0; i < Calls; ++i) benchmark::DoNotOptimize(WalkToBody(*car.hit));
        auto end = Clock::now();
        cached += Nanos(middle - start);
        walked += Nanos(end - middle);
    }
    if (car.hit->GetAttachedRigidbody() != WalkToBody(*car.hit)) state.SkipWithError("differ");
    const double calls = static_cast<double>(state.iterations()) * Calls;
    state.counters["cached_ns"] = cached / calls;
    state.counters["walk_ns"] = walked / calls;
    state.counters["ratio"] = cached / walked;
}
BENCHMARK(BM_AttachedRigidbody);

void BM_SweepVertices(benchmark::State& state) {
    Car car;
    nw::Transform& eye = car.hit->GetEntity().GetTransform();
    eye.SetRotation(nw::Quaternion(0.92f, 0.0f, 0.39f, 0.0f));
    std::vector<nw::Vector3> ends;
    for (int i = 0; i <= 20; ++i) ends.emplace_back(0.3f * i, 1.0f, 10.0f - 0.2f * i);
    std::vector<nw::Vector3> out(ends.size());
    double hoisted = 0;
    double perRay = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const nw::Matrix4 toEye = glm::inverse(eye.GetLocalToWorld());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            out[i] = nw::Vector3(toEye * nw::Vector4(ends[i], 1.0f));
        }
        benchmark::DoNotOptimize(out.data());
        auto middle = Clock::now();
        for (std::size_t i = 0; i < ends.size(); ++i) out[i] = eye.InverseTransformPoint(ends[i]);
        benchmark::DoNotOptimize(out.data());
        auto end = Clock::now();
        hoisted += Nanos(middle - start);
        perRay += Nanos(end - middle);
    }
    state.counters["hoisted_ns"] = hoisted / static_cast<double>(state.iterations());
    state.counters["per_ray_ns"] = perRay / static_cast<double>(state.iterations());
    state.counters["ratio"] = hoisted / perRay;
}
BENCHMARK(BM_SweepVertices);

}  // namespace

BENCHMARK_MAIN();
