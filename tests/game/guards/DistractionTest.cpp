/*
 * Tests how distractions gather distractables, take and release them, and time their own end, on a
 * bare engine with physics and no level. The fixture builds one radio, and its listeners append
 * each start, end, take and release to a journal, so the tests can compare both the order and the
 * number of events. Distractables reach the radio's list through its noise volume, through a
 * direct register call, or through their own hearing or sight. Nothing advances by itself: a test
 * changes state, runs simulated frames or seconds, and then reads the journal and the radio's
 * lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/guards/Distractable.h"
#include "game/guards/Distraction.h"
#include "game/guards/DistractionListener.h"
#include "game/guards/DistractionObserver.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/ZFieldOfView.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Layer indices, as SetLayer takes them. Fields that take a set of layers need a mask instead, so
// layer 9 becomes 1u << 9, which is 512.
constexpr int EnemyLayer = 9;
constexpr int TriggerLayer = 12;

// A distraction ("Radio") at the origin with a noise sphere of radius 3 that hears layer 9, and
// distractables ("guards": a kinematic body with a capsule-sized box on layer 9) placed by the
// test. Every event lands in the journal.
class DistractionTest : public ::testing::Test {
protected:
    DistractionTest() {
        RegisterGameGuardsTypes();
        InstallPhysics(engine.Get());
        Entity& radio = Entity::Create("Radio");
        Entity& noise = Entity::Create("Noise", &radio);
        noise.SetLayer(TriggerLayer);
        auto* sphere = noise.AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(3);
        auto* trigger = noise.AddComponent<CustomTrigger>();
        trigger->SetLayers(1u << EnemyLayer);
        // The look and destination points differ, so a test that mixes them up fails. The
        // destination's height of 0.5 is not zero, so losing the height shows as well.
        look = &Entity::Create("Look", &radio);
        look->GetTransform().SetPosition({1, 0, 2});
        destination = &Entity::Create("Destination", &radio);
        destination->GetTransform().SetPosition({2, 0.5f, 2});
        // Fields first: OnEnable reads noiseTrigger, so the component is enabled after.
        radio.SetActive(false);
        distraction = radio.AddComponent<Distraction>();
        distraction->noiseTrigger = trigger;
        distraction->distractionLookPoint = look;
        distraction->distractionDestinationPoint = destination;
        distraction->runToDistraction = true;
        radio.SetActive(true);
        // These listeners are added once the radio is active, so the journal starts empty and
        // holds only what a test causes.
        distraction->OnDistractionStart.AddListener([this] { journal.push_back("Start"); });
        distraction->OnDistractionEnd.AddListener([this] { journal.push_back("End"); });
    }
    // Builds a guard whose events go to the journal under its name. The listeners copy the name,
    // because the parameter is gone by the time an event fires.
    Distractable& MakeGuard(const std::string& name, const Vector3& position) {
        Entity& e = Entity::Create(name);
        e.SetLayer(EnemyLayer);
        e.GetTransform().SetPosition(position);
        e.AddComponent<Rigidbody>()->SetIsKinematic(true);
        e.AddComponent<BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
        auto* d = e.AddComponent<Distractable>();
        // The line also records the mode and the source: "Distract Inside run" appears only if
        // this fixture's radio did the taking and asked for a run. Another source would add " by
        // other" and break an exact match.
        d->OnDistract.AddListener([this, name](Distraction* by, bool run) {
            journal.push_back("Distract " + name + (run ? " run" : " walk") +
                              (by == distraction ? "" : " by other"));
        });
        d->OnDistractEnd.AddListener([this, name] { journal.push_back("DistractEnd " + name); });
        return *d;
    }
    // Compares whole lines, so "Distract Guard run" counts neither "DistractEnd Guard" nor a take
    // by another distraction.
    int CountOf(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    // Declared before the engine, so it is built first and destroyed last, and exists for the
    // engine's whole life.
    LogCapture log;
    TestEngine engine;
    Distraction* distraction = nullptr;
    Entity* look = nullptr;
    Entity* destination = nullptr;
    std::vector<std::string> journal;
};

// Follows one activation from registration to stop. The full journal is compared twice, which pins
// the order: Start comes before the take, and End before the guard is told.
TEST_F(DistractionTest, NoiseVolumeRegistersAndTheFirstTickTakesAtOnceUntilTheStop) {
    const std::string tracePath = engine.GetAssets().GetPath() + "/trace.jsonl";
    ASSERT_TRUE(Trace::Open(tracePath));
    // The box is 0.8 wide, so at x = 1 it spans 0.6 to 1.4, well inside the noise radius of 3. The
    // other guard's box starts at 9.6, well outside.
    Distractable& inside = MakeGuard("Inside", {1, 0, 0});
    MakeGuard("Outside", {10, 0, 0});
    engine.RunFrames(3);
    ASSERT_EQ(distraction->GetDistractables().size(), 1u);
    EXPECT_TRUE(journal.empty());  // registered with an idle distraction, not taken

    distraction->StartDistraction();
    // One frame is enough: the first tick comes at once and does not wait for an interval.
    engine.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Start", "Distract Inside run"}));
    engine.RunSeconds(1);
    EXPECT_EQ(CountOf("Distract Inside run"), 1);  // taken once per activation

    // Leaving the noise volume unregisters it, but its distraction goes on until the stop.
    inside.GetTransform().SetPosition({20, 0, 0});
    engine.RunFrames(3);
    EXPECT_TRUE(distraction->GetDistractables().empty());
    // The two lists are separate: the registered one is empty by now, while the taken one still
    // holds the guard, which is how the stop can reach it.
    ASSERT_EQ(distraction->GetDistractedTargets().size(), 1u);
    distraction->StopDistraction();
    EXPECT_EQ(journal, (std::vector<std::string>{"Start", "Distract Inside run", "End",
                                                 "DistractEnd Inside"}));
    EXPECT_TRUE(distraction->GetDistractedTargets().empty());

    // Closed before the file is read back, so both events are complete on disk.
    Trace::Close();
    std::ifstream in(tracePath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A plain text search, so it depends on the event field being directly followed by the name
    // field, with no spaces.
    EXPECT_NE(text.find(R"("event":"distraction_started","name":"Radio")"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("event":"distraction_ended","name":"Radio")"), std::string::npos);
}

// The guard stands at x = 20, outside the noise volume, so its registration comes only from the
// direct calls. Registering it twice must leave one entry, or each tick would take it twice.
TEST_F(DistractionTest, TicksRetakeReleasedTargetsAndASecondStartDoesNotDoubleThem) {
    Distractable& guard = MakeGuard("Guard", {20, 0, 0});
    distraction->RegisterDistractable(&guard);
    distraction->RegisterDistractable(&guard);
    EXPECT_EQ(distraction->GetDistractables().size(), 1u);
    // Like a guard taken by another distraction, it releases itself each time it is taken.
    guard.OnDistract.AddListener(
        [this, &guard](Distraction*, bool) { distraction->ReleaseDistractable(&guard); });
    distraction->StartDistraction();
    // Ticks are 0.2 s apart. Stopping at 0.9 s falls midway between the ticks at 0.8 and 1.0, so a
    // frame of rounding cannot change the count.
    engine.RunSeconds(0.9f);
    const int firstSecond = CountOf("Distract Guard run");
    EXPECT_EQ(firstSecond, 5);  // at 0, 0.2, 0.4, 0.6 and 0.8 s

    // Starting while active fires Start again and must replace the running ticks. If the old ones
    // went on beside the new, this window would hold nearly twice the five takes.
    distraction->StartDistraction();
    engine.RunSeconds(0.9f);
    EXPECT_EQ(CountOf("Start"), 2);
    EXPECT_EQ(CountOf("Distract Guard run") - firstSecond, 5);

    distraction->StopDistraction();
    engine.RunSeconds(1);
    EXPECT_EQ(CountOf("Distract Guard run"), 2 * firstSecond);
    EXPECT_EQ(CountOf("DistractEnd Guard"), 0);  // released ones are not told
}

// Starts at 0 and again at 3 s with a duration of 5, so the end is due at 8. The checks bracket
// it: nothing at 7.9 s, ended by 8.1 s. Counting from the first start would have ended it at 5.
TEST_F(DistractionTest, AutomaticEndComesAfterTheDurationCountedFromTheLastStart) {
    Distractable& guard = MakeGuard("Guard", {20, 0, 0});
    distraction->RegisterDistractable(&guard);
    distraction->autoEndDistraction = true;
    distraction->distractionDuration = 5;
    const float t0 = Time::GetTime();
    distraction->StartDistraction();
    engine.RunSeconds(3);
    distraction->StartDistraction();
    engine.RunSeconds(4.9f);
    EXPECT_EQ(CountOf("DistractEnd Guard"), 0);
    float endedAt = 0;
    guard.OnDistractEnd.AddListener([&endedAt] { endedAt = Time::GetTime(); });
    engine.RunSeconds(0.2f);
    EXPECT_EQ(CountOf("DistractEnd Guard"), 1);
    EXPECT_NEAR(endedAt - t0, 8.0f, 0.05f);
    EXPECT_FALSE(distraction->IsActive());
}

// With the radius still at its default, the getters return the exact points. With 1.5, x and z
// must fall within a circle around (2, 2), while y stays 0.5.
TEST_F(DistractionTest, DestinationsScatterOverTheRadiusKeepingTheHeight) {
    EXPECT_EQ(distraction->GetDistractionDestinationPoint(), Vector3(2, 0.5f, 2));
    EXPECT_EQ(distraction->GetDistractionLookPoint(), Vector3(1, 0, 2));
    distraction->distractionPointRadius = 1.5f;
    std::vector<Vector3> points;
    for (int i = 0; i < 50; ++i) points.push_back(distraction->GetDistractionDestinationPoint());
    bool varied = false;
    for (const Vector3& p : points) {
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_LE(glm::length(Vector2(p.x - 2, p.z - 2)), 1.5f + 1e-4f);
        // One point that differs from the first is enough. Without this check, a getter that
        // returned the centre each time would pass the two checks above.
        varied = varied || p != points[0];
    }
    EXPECT_TRUE(varied);
}

// Here the distractables sense the radio instead of its noise volume sensing them. The radio is
// moved far away, next to the ear, in front of the eye, and away again.
TEST_F(DistractionTest, HearingAndSightRegisterWhileTheDistractionIsInRangeOrInView) {
    // The radio moves on a kinematic body with a box on layer 12.
    Entity& radio = distraction->GetEntity();
    radio.SetLayer(TriggerLayer);
    radio.AddComponent<Rigidbody>()->SetIsKinematic(true);
    radio.AddComponent<BoxCollider>()->SetSize({0.5f, 2, 0.5f});
    radio.GetTransform().SetPosition({30, 0, 0});

    Entity& ear = Entity::Create("Ear");
    ear.GetTransform().SetPosition({0, 0, 10});
    auto* hearing = ear.AddComponent<SphereCollider>();
    hearing->SetIsTrigger(true);
    hearing->SetRadius(2);
    auto* hearingTrigger = ear.AddComponent<CustomTrigger>();
    hearingTrigger->SetLayers(1u << TriggerLayer);
    // Inactive while the listener is added, so that hearingTrigger is set before the listener is
    // enabled. The eye below follows the same order for its vision.
    ear.SetActive(false);
    auto* listener = ear.AddComponent<DistractionListener>();
    listener->hearingTrigger = hearingTrigger;
    ear.SetActive(true);

    Entity& eye = Entity::Create("Eye");
    eye.GetTransform().SetPosition({0, 1, -10});
    eye.AddComponent<MeshFilter>();
    auto* cone = eye.AddComponent<ZFieldOfView>();
    cone->detectables = 1u << TriggerLayer;
    cone->distance = 5;
    eye.SetActive(false);
    auto* observer = eye.AddComponent<DistractionObserver>();
    observer->vision = cone;
    eye.SetActive(true);

    // Unwraps the handles into plain pointers, so a whole list can be compared at once. An exact
    // match also shows that nobody else is registered.
    auto registered = [this] {
        std::vector<Distractable*> out;
        for (const auto& r : distraction->GetDistractables()) out.push_back(r.Get());
        return out;
    };
    engine.RunFrames(2);
    EXPECT_TRUE(registered().empty());
    radio.GetTransform().SetPosition({0, 0, 10.5f});
    engine.RunFrames(3);
    EXPECT_EQ(registered(), std::vector<Distractable*>{listener});
    // This one move tests both directions: the radio leaves the ear's radius of 2 and comes within
    // 3 units of the eye, whose cone reaches 5.
    radio.GetTransform().SetPosition({0, 0, -7});
    engine.RunFrames(3);
    EXPECT_EQ(registered(), std::vector<Distractable*>{observer});
    radio.GetTransform().SetPosition({30, 0, 0});
    engine.RunFrames(3);
    EXPECT_TRUE(registered().empty());
}

}  // namespace
}  // namespace nw::test
