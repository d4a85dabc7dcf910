#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace nw {

namespace {
constexpr float kMinDuration = 0.05f;
constexpr float kGravity = -9.81f;
}  // namespace

ParticleSystem::~ParticleSystem() {
    RenderWorld::Get().Remove(*this);
}

void ParticleSystem::OnEnable() {
    RenderWorld::Get().Add(*this);
    if (playOnAwake_) Play();
}

void ParticleSystem::OnDisable() {
    RenderWorld::Get().Remove(*this);
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(Time::GetDeltaTime());
}

void ParticleSystem::SetDuration(float seconds) {
    duration_ = std::max(seconds, kMinDuration);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    Emit(burstCount_);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && GetParticleCount() < maxParticles_; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const Transform& t = GetTransform();
    Vector3 localPos(0.0f), localDir(0, 0, 1);
    if (shape_ == ParticleShape::Sphere) {
        Vector3 p = Random::InsideUnitSphere();
        localPos = p * shapeRadius_;
        // Outward from the centre; a point at the very centre goes along a fresh direction.
        localDir = Normalized(p);
        if (localDir == Vector3(0.0f)) localDir = Normalized(Random::InsideUnitSphere());
        if (localDir == Vector3(0.0f)) localDir = Vector3(0, 0, 1);
    } else {
        // Points further out on the disc lean further out, up to the cone angle at the rim.
        Vector2 c = Random::InsideUnitCircle();
        float spread = std::tan(glm::radians(std::clamp(coneAngle_, 0.0f, 89.0f)));
        localPos = Vector3(c * shapeRadius_, 0.0f);
        localDir = Normalized(Vector3(c * spread, 1.0f));
    }
    Quaternion rot = t.GetRotation();
    Particle p;
    p.position = t.GetPosition() + rot * localPos;
    p.velocity = rot * localDir * startSpeed_;
    p.color = startColor_;
    p.size = startSize_;
    p.lifetime = startLifetime_;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    Vector3 gravity(0, kGravity * gravityModifier_, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    float remaining = dt;
    float duration = std::max(duration_, kMinDuration);
    while (playing_ && remaining > 0) {
        float step = std::min(remaining, duration - time_);
        emitDebt_ += std::max(emissionRate_, 0.0f) * step;
        // The tolerance absorbs rounding in the summed steps, so 20 steps of 0.05 s at 10
        // per second give 10 particles, not 9.
        int due = static_cast<int>(emitDebt_ + 1e-4f);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        time_ += step;
        remaining -= step;
        // The tolerance keeps rounding from leaving a sliver of a cycle that never ends.
        if (time_ >= duration - 1e-6f) {
            if (loop_) {
                time_ = 0;
                Emit(burstCount_);
            } else {
                time_ = duration;
                playing_ = false;
            }
        }
    }
}

}  // namespace nw
