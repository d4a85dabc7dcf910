/*
 * Drives particle effects with chosen time steps to pin down emission, ageing, motion and
 * repeatability. The fixture's factory builds a stopped effect with known numbers, so expected
 * counts can be worked out by hand. The last test instead takes its effect from level data and
 * lets the engine run it. Randomness comes from a global seed, which the repeatability test sets
 * before each run.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/base/Random.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(); }
    // A one-second, non-looping effect that is not playing yet.
    ParticleSystem* Make(const std::string& name = "FX") {
        Entity& e = Entity::Create(name);
        // The entity stays inactive while it is set up, so that play-on-awake is already off when
        // it is activated.
        e.SetActive(false);
        auto* ps = e.AddComponent<ParticleSystem>();
        ps->SetPlayOnAwake(false);
        ps->SetLooping(false);
        ps->SetDuration(1);
        ps->SetStartLifetime(0.5f);
        ps->SetEmissionRate(10);
        e.SetActive(true);
        return ps;
    }
    TestEngine engine;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndBurstAndStopsAfterItsDuration) {
    ParticleSystem* ps = Make();
    // Longer than the time simulated below, so no particle dies and the count equals the number
    // emitted.
    ps->SetStartLifetime(5);
    ps->SetBurstCount(3);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->GetParticleCount(), 0);

    ps->Play();
    EXPECT_EQ(ps->GetParticleCount(), 3);  // the burst comes at once
    // Ten steps of 0.05 make 0.5 seconds, which at 10 per second adds 5 to the burst of 3.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->GetParticleCount(), 3 + 5);
    // Twelve more steps reach 1.1 seconds, past the duration of 1, so the rate yields 10 and not
    // 11. Playing has ended while particles remain, which is why IsAlive is a separate question.
    for (int i = 0; i < 12; ++i) ps->Simulate(0.05f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->GetParticleCount(), 3 + 10);
    EXPECT_TRUE(ps->IsAlive());

    // Looping restarts the cycle with a new burst.
    ps->Clear();
    ps->SetLooping(true);
    ps->SetEmissionRate(0);
    ps->Play();
    // One large step crosses two cycle ends. Bursts fall at 0, 1 and 2 seconds, and the clock
    // wraps from 2.5 to 0.5.
    ps->Simulate(2.5f);
    EXPECT_EQ(ps->GetParticleCount(), 3 * 3);
    EXPECT_NEAR(ps->GetTime(), 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, StoppedParticlesLiveOutTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->Play();
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->GetParticleCount(), 3);
    ps->Stop();
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->GetParticleCount(), 3);  // no new ones, old ones still alive
    // At 0.9 seconds even the youngest particle, born no later than 0.3, has passed its lifetime
    // of 0.5.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->SetMaxParticles(4);
    // Emit works on a stopped effect, but the cap still holds: 10 are asked for and 4 appear.
    ps->Emit(10);
    EXPECT_EQ(ps->GetParticleCount(), 4);
    ps->Clear();
    EXPECT_EQ(ps->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MotionFollowsShapeSpeedAndGravity) {
    ParticleSystem* ps = Make();
    ps->GetTransform().SetPosition(Vector3(0, 2, 0));
    ps->GetTransform().SetEulerAngles(Vector3(0, 90, 0));  // forward = +X
    ps->SetShape(ParticleShape::Cone);
    // A zero radius and angle narrow the cone to a single ray along forward, so the path can be
    // predicted exactly.
    ps->SetShapeRadius(0);
    ps->SetConeAngle(0);
    ps->SetStartSpeed(4);
    ps->SetGravityModifier(1);
    ps->Emit(1);
    ps->Simulate(0.1f);
    const Particle& p = ps->GetParticles()[0];
    // Speed 4 for 0.1 seconds moves the particle 0.4 along x, and gravity of 9.81 over the same
    // time gives -0.981 in y.
    EXPECT_NEAR(p.position.x, 0.4f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -0.981f, 1e-4f);
    EXPECT_NEAR(p.age, 0.1f, 1e-6f);

    ps->Clear();
    ps->SetShape(ParticleShape::Sphere);
    ps->SetShapeRadius(2);
    ps->SetGravityModifier(0);
    // The start speed of 4 still holds from above. No time is simulated afterwards, so the
    // particles are examined just as they were emitted.
    ps->Emit(50);
    for (const Particle& q : ps->GetParticles()) {
        Vector3 offset = q.position - Vector3(0, 2, 0);
        ASSERT_LE(glm::length(offset), 2.0f + 1e-4f);
        ASSERT_GT(glm::dot(offset, q.velocity), 0.0f);  // outward
        ASSERT_NEAR(glm::length(q.velocity), 4.0f, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Seeds first, then builds, runs and destroys an effect of its own, so the runs differ in
    // nothing but the seed. Twenty steps of 0.02 make 0.4 seconds, hence 4 particles, none of them
    // old enough to die.
    auto run = [this](std::uint32_t seed) {
        Random::SetSeed(seed);
        ParticleSystem* ps = Make();
        ps->SetShape(ParticleShape::Sphere);
        ps->Play();
        for (int i = 0; i < 20; ++i) ps->Simulate(0.02f);
        std::vector<Vector3> out;
        for (const Particle& p : ps->GetParticles()) out.push_back(p.position);
        Destroy(&ps->GetEntity());
        return out;
    };
    std::vector<Vector3> a = run(42), b = run(42), c = run(7);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, PlaysOnAwakeAndClearsWhenHiddenFromLevelData) {
    engine.LoadScene(R"({"entities": [{"name": "Smoke", "components": [
        {"type": "ParticleSystem", "loop": false, "duration": 1, "emissionRate": 20,
         "burstCount": 2, "startColor": "#808080", "shape": "Sphere"}]}]})");
    Entity* smoke = engine.Get().GetActiveScene().FindRoot("Smoke");
    auto* ps = smoke->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsPlaying());
    engine.RunSeconds(0.5f);
    // Half a second at 20 per second is 10, plus the burst of 2. One fewer is accepted, as frame
    // steps need not land exactly on the mark.
    EXPECT_GE(ps->GetParticleCount(), 2 + 9);
    EXPECT_EQ(ps->GetParticles()[0].color, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    smoke->SetActive(false);
    EXPECT_FALSE(ps->IsAlive());

    // Looks the operations up by name and calls them through the type's table, with an empty value
    // as the argument.
    const TypeInfo* type = TypeRegistry::Get().Find("ParticleSystem");
    smoke->SetActive(true);
    type->FindOp("Stop")->call(*ps, Value());
    EXPECT_FALSE(ps->IsPlaying());
    type->FindOp("Play")->call(*ps, Value());
    EXPECT_TRUE(ps->IsPlaying());
}

}  // namespace
}  // namespace nw::test
