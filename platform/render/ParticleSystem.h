#pragma once
// A simple particle effect simulated on the CPU for a back end to draw: while playing it
// emits a burst at the start of each cycle and emissionRate particles per second, each
// moving in world space from the emitter's shape, under gravity times gravityModifier, for
// startLifetime seconds. Draws go through nw::Random, so a seeded run repeats exactly.
// Stopping ends emission; live particles run out their lifetime. Level data may call
// Play, Stop and Clear.

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/render/Particle.h"
#include "platform/render/ParticleShape.h"

namespace nw {

class ParticleSystem : public Component {
public:
    // Leaves the render world (also when destroyed without OnDisable).
    ~ParticleSystem() override;

    // Starts a new cycle from time 0 (emitting the burst at once) unless already playing.
    void Play();
    // Stops emitting; live particles remain until their lifetime ends.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emits count particles at once (up to maxParticles), playing or not.
    void Emit(int count);
    // True between Play and Stop (or the end of a non-looping cycle).
    bool IsPlaying() const { return playing_; }
    // True while playing or while particles are alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float GetTime() const { return time_; }
    const std::vector<Particle>& GetParticles() const { return particles_; }
    int GetParticleCount() const { return static_cast<int>(particles_.size()); }

    // Advances the simulation by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    // Settings, as read from level data under the same names (without Get/Set).
    float GetDuration() const { return duration_; }
    // Length of one cycle; values below 0.05 seconds are raised to it.
    void SetDuration(float seconds);
    // Looping systems start a new cycle after each; others stop playing.
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    // Plays whenever the component becomes active and enabled.
    bool GetPlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Lifetime (seconds), speed (units per second), size and colour of new particles.
    float GetStartLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds; }
    float GetStartSpeed() const { return startSpeed_; }
    void SetStartSpeed(float speed) { startSpeed_ = speed; }
    float GetStartSize() const { return startSize_; }
    void SetStartSize(float size) { startSize_ = size; }
    const Color& GetStartColor() const { return startColor_; }
    void SetStartColor(const Color& color) { startColor_ = color; }
    // Particles per second while playing.
    float GetEmissionRate() const { return emissionRate_; }
    void SetEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    // Particles emitted at the start of each cycle.
    int GetBurstCount() const { return burstCount_; }
    void SetBurstCount(int count) { burstCount_ = count; }
    // Live particles beyond this are not emitted.
    int GetMaxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count) { maxParticles_ = count; }
    // Emitter shape and its radius in world units.
    ParticleShape GetShape() const { return shape_; }
    void SetShape(ParticleShape shape) { shape_ = shape; }
    float GetShapeRadius() const { return shapeRadius_; }
    void SetShapeRadius(float radius) { shapeRadius_ = radius; }
    // Half opening angle of the cone shape in degrees.
    float GetConeAngle() const { return coneAngle_; }
    void SetConeAngle(float degrees) { coneAngle_ = degrees; }
    // Factor on gravity (9.81 down) applied to particles.
    float GetGravityModifier() const { return gravityModifier_; }
    void SetGravityModifier(float factor) { gravityModifier_ = factor; }

    // Registers with the render world and plays when playOnAwake is set.
    void OnEnable() override;
    // Stops and clears, as a hidden effect leaves nothing behind.
    void OnDisable() override;
    // Simulates by the frame time.
    void Update() override;

private:
    friend void RegisterRenderTypes();
    void EmitOne();

    float duration_ = 5;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5;
    float startSpeed_ = 5;
    float startSize_ = 1;
    Color startColor_;
    float emissionRate_ = 10;
    int burstCount_ = 0;
    int maxParticles_ = 1000;
    ParticleShape shape_ = ParticleShape::Cone;
    float shapeRadius_ = 1;
    float coneAngle_ = 25;
    float gravityModifier_ = 0;

    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;  // fraction of a particle owed by the emission rate
    std::vector<Particle> particles_;
};

}  // namespace nw
