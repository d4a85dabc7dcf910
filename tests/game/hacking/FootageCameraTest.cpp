#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/guards/LevelAlarm.h"
#include "game/guards/Turret.h"
#include "game/guards/WaypointsPath.h"
#include "game/guards/ZFieldOfView.h"
#include "game/hacking/FootageCamera.h"
#include "game/hacking/Hackable.h"
#include "game/hacking/SurveillanceTypes.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {
namespace {

// The small level of LevelFixture (player at the origin) with the shipped SecurityCamera
// placed at (-15, 0, 0): its spot rests at (-18, 0, 4), its hack positions are (-21, 0, 1)
// ("One") and (-9, 0, 1) ("Two"), and a console Hackable stands beside it.
class FootageCameraTest : public LevelFixture {
protected:
    FootageCameraTest() {
        RegisterSurveillanceTypes();
        InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
    }

    // Starts the level and places the camera; tune runs on the camera before its first frame.
    FootageCamera& Place(const std::function<void(FootageCamera&)>& tune = {}) {
        StartLevel();
        Entity* root = Instantiate(*Template("templates/SecurityCamera"));
        EXPECT_NE(root, nullptr);
        root->SetName("Camera 1");
        root->GetTransform().SetPosition({-15, 0, 0});
        console = Entity::Create("Console").AddComponent<Hackable>();
        console->OnTurnedOff.AddListener(console,
                                         [this] { turnOffTimes.push_back(Time::GetTime()); });
        camera = root->GetComponent<FootageCamera>();
        camera->hackable = console;
        spot = &camera->cameraFOV->GetEntity();
        if (tune) tune(*camera);
        engine.RunFrames(1);
        return *camera;
    }
    static EntityTemplate* Template(const std::string& path) {
        auto* t = Resources::Get().Load<EntityTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // The spot (the lose screen's replay may have unloaded it: NaN then).
    Vector3 SpotPosition() {
        return spot ? spot->GetTransform().GetPosition() : Vector3(std::nanf(""));
    }
    void PlacePlayer(const Vector3& p) {
        GetPlayer().GetTransform().SetPosition(p);
        engine.RunFrames(1);
    }
    // Runs frame by frame until done() holds (at most limit frames); false when it never does.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.RunFrames(1);
        }
        return done();
    }

    FootageCamera* camera = nullptr;
    Ref<Entity> spot;
    Hackable* console = nullptr;
    std::vector<float> turnOffTimes;
};

const Vector3 kSpotRest{-18, 0, 4};
const Vector3 kHackOne{-21, 0, 1};
const Vector3 kHackTwo{-9, 0, 1};

TEST_F(FootageCameraTest, WatchVolumeHoldingThePlayerForDetectAfterFailsTheLevelOnce) {
    FootageCamera& cam = Place([](FootageCamera& c) {
        c.autoTraverseWayPoints = false;
        c.detectAfter = 1.0f;
    });
    const std::string trace = OpenTrace();
    // Without the sweep the spot stays put, and the body still looks at it.
    engine.RunSeconds(0.5f);
    EXPECT_EQ(SpotPosition(), kSpotRest);
    const Transform& body = Find("Camera 1/Body").GetTransform();
    EXPECT_LT(AngleBetween(body.GetForward(), kSpotRest - body.GetPosition()), 0.5f);

    // 0.9 s inside, out, in again: the count starts over.
    PlacePlayer(kSpotRest);
    ASSERT_TRUE(cam.IsDetectingPlayer());
    engine.RunSeconds(0.9f);
    EXPECT_FALSE(cam.HasCaughtPlayer());
    PlacePlayer({0, 0, 0});
    EXPECT_EQ(cam.GetCurDetectionTime(), 0.0f);
    PlacePlayer(kSpotRest);
    engine.RunSeconds(0.85f);
    EXPECT_FALSE(cam.HasCaughtPlayer());
    EXPECT_EQ(Count("OnLevelFailed"), 0);

    // Caught: the level fails in that frame, the player dies 0.3 s later.
    ASSERT_TRUE(RunUntil([&] { return cam.HasCaughtPlayer(); }, 30));
    EXPECT_EQ(Count("OnLevelFailed"), 1);
    EXPECT_FALSE(cam.IsActive());
    EXPECT_FALSE(GetPlayer().IsDead());
    engine.RunSeconds(0.27f);
    EXPECT_FALSE(GetPlayer().IsDead());
    engine.RunSeconds(0.08f);
    EXPECT_TRUE(GetPlayer().IsDead());
    // The swing ended on the player and the spot under him.
    const Vector3 p = GetPlayer().GetTransform().GetPosition();
    EXPECT_LT(AngleBetween(body.GetForward(), p - body.GetPosition()), 0.5f);
    EXPECT_NEAR(SpotPosition().x, p.x, 1e-4f);
    EXPECT_NEAR(SpotPosition().z, p.z, 1e-4f);

    // Nothing brings the camera back to fail the level again (before the lose screen's
    // replay reloads the level): switched on, it stays in its shot.
    cam.SetCameraState(true);
    EXPECT_FALSE(cam.IsActive());
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(SpotPosition().x, p.x, 1e-4f);
    EXPECT_EQ(Count("OnLevelFailed"), 1);
    const std::vector<std::string> caught = TraceLines(trace, "\"player_caught\"");
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_NE(caught[0].find(R"("by":"Camera 1")"), std::string::npos) << caught[0];
}

TEST_F(FootageCameraTest, ACameraOverTheWinAreaCannotUndoTheWin) {
    FootageCamera& cam = Place([](FootageCamera& c) {
        c.autoTraverseWayPoints = false;
        c.detectAfter = 0.5f;
    });
    const std::string trace = OpenTrace();
    Find("WinArea").GetTransform().SetPosition(kSpotRest);
    PlacePlayer(kSpotRest);
    engine.RunFrames(2);
    ASSERT_EQ(Count("OnLevelCompleted"), 1);
    ASSERT_TRUE(cam.IsDetectingPlayer());
    const int stored = Prefs::GetInt(ProgressManager::LevelNumberKey, -1);
    EXPECT_EQ(stored, 2);

    // Long past the camera's time, and past the lose screen's replay delay.
    engine.RunSeconds(2.0f);
    EXPECT_FALSE(cam.HasCaughtPlayer());
    EXPECT_FALSE(GetPlayer().IsDead());
    EXPECT_EQ(Count("OnLevelFailed"), 0);
    EXPECT_EQ(Count("OnLevelReplayed"), 0);
    EXPECT_EQ(Prefs::GetInt(ProgressManager::LevelNumberKey, -1), stored);
    EXPECT_TRUE(TraceLines(trace, "\"player_caught\"").empty());
}

struct TurretWinCase {
    const char* name;
    float aimedFor;  // seconds the turret aims at the player before the win; < 0: won first
};

class TurretAfterTheWinTest : public FootageCameraTest,
                              public ::testing::WithParamInterface<TurretWinCase> {};

TEST_P(TurretAfterTheWinTest, ATurretAimedAtThePlayerNeverFires) {
    StartLevel();
    Entity* root = Instantiate(*Template("templates/Turret"));
    ASSERT_NE(root, nullptr);
    root->GetTransform().SetPosition({10, 0, 0});
    Turret& turret = *root->GetComponent<Turret>();
    turret.targetsSeekerTrigger->SetLayers(1u << 8);  // the player's layer
    turret.Activate();
    engine.RunSeconds(2.1f);
    ASSERT_TRUE(turret.IsReadyToShoot());
    const std::string trace = OpenTrace();

    const float aimedFor = GetParam().aimedFor;
    if (aimedFor < 0) ProgressManager::CompleteCurrentLevel();
    PlacePlayer({9, 0, 0});
    if (aimedFor >= 0) {
        // Taken off the list when the aim starts.
        ASSERT_TRUE(RunUntil([&] { return turret.GetTargetsInTrigger().empty(); }, 120));
        engine.RunSeconds(aimedFor);
        ProgressManager::CompleteCurrentLevel();
    }
    ASSERT_EQ(Count("OnLevelCompleted"), 1);
    engine.RunSeconds(3);
    EXPECT_FALSE(GetPlayer().IsDead());
    EXPECT_EQ(Count("OnLevelFailed"), 0);
    EXPECT_TRUE(TraceLines(trace, "\"turret_shot\"").empty());
    // Won first, the turret never even took the player up as a target.
    if (aimedFor < 0) {
        EXPECT_EQ(turret.GetTargetsInTrigger().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcome, TurretAfterTheWinTest,
                         ::testing::Values(TurretWinCase{"WonBeforeHeWalksIn", -1},
                                           TurretWinCase{"WonDuringTheAim", 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FootageCameraTest, SwitchedOffItNeitherCountsNorForgetsTheTimeAlreadyCounted) {
    FootageCamera& cam = Place([](FootageCamera& c) {
        c.autoTraverseWayPoints = false;
        c.detectAfter = 1.0f;
    });
    PlacePlayer(kSpotRest);
    engine.RunSeconds(0.6f);
    cam.SetCameraState(false);
    const float counted = cam.GetCurDetectionTime();
    engine.RunSeconds(2.0f);
    EXPECT_FALSE(cam.HasCaughtPlayer());
    EXPECT_EQ(cam.GetCurDetectionTime(), counted);
    cam.SetCameraState(true);
    engine.RunSeconds(1.0f - counted - 0.1f);
    EXPECT_FALSE(cam.HasCaughtPlayer());
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(cam.HasCaughtPlayer());
    EXPECT_EQ(Count("OnLevelFailed"), 1);
}

TEST_F(FootageCameraTest, HackMovesAlternateTargetsAndTurnTheConsoleOffOnArrival) {
    FootageCamera& cam = Place([](FootageCamera& c) {
        c.autoTraverseWayPoints = false;
        c.autoRevertHack = false;
        c.lerpToHackPositionSpeed = 4;
    });
    const Vector3 targets[] = {kHackTwo, kHackOne, kHackTwo};
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        SCOPED_TRACE(i);
        const Vector3 from = SpotPosition();
        cam.MoveToNextPoint();
        // Half way in time, half way in space.
        engine.RunSeconds(glm::distance(from, targets[i]) / 4 / 2);
        EXPECT_NEAR(glm::distance(SpotPosition(), (from + targets[i]) * 0.5f), 0, 0.1f);
        EXPECT_EQ(turnOffTimes.size(), i);
        // Turned off in the very frame of arrival.
        ASSERT_TRUE(RunUntil([&] { return SpotPosition() == targets[i]; }));
        EXPECT_EQ(turnOffTimes.size(), i + 1);
        EXPECT_EQ(cam.GetCurHackPosition(), i % 2 == 0 ? 1 : 0);
        // Without auto-revert the spot stays.
        engine.RunSeconds(1.0f);
        EXPECT_EQ(SpotPosition(), targets[i]);
    }
}

TEST_F(FootageCameraTest, AutoRevertHoldsThenTurnsOffAndResumesTheSweepTogether) {
    FootageCamera& cam = Place([](FootageCamera& c) {
        c.autoTraverseWayPoints = true;
        c.autoRevertHack = true;
        c.remainHackedDuration = 3;
        c.lerpToHackPositionSpeed = 8;
    });
    WaypointsPath& path = *cam.cameraFOV;
    engine.RunSeconds(0.5f);
    ASSERT_TRUE(path.IsFollowing());
    cam.MoveToNextPoint();
    ASSERT_TRUE(RunUntil([&] { return SpotPosition() == kHackTwo; }));
    const float arrived = Time::GetTime();
    EXPECT_FALSE(path.IsFollowing());
    engine.RunSeconds(2.9f);
    EXPECT_TRUE(turnOffTimes.empty());
    EXPECT_EQ(SpotPosition(), kHackTwo);
    ASSERT_TRUE(RunUntil([&] { return !turnOffTimes.empty(); }, 30));
    EXPECT_NEAR(turnOffTimes[0] - arrived, 3.0f, 1.5f / 60);
    EXPECT_TRUE(path.IsFollowing());
    engine.RunSeconds(0.3f);
    EXPECT_NE(SpotPosition(), kHackTwo);
    EXPECT_EQ(cam.GetCurHackPosition(), 1);
}

TEST_F(FootageCameraTest, ShippedSurveillanceTemplatesLoadWired) {
    StartLevel();
    Entity* turret = Instantiate(*Template("templates/Turret"));
    Entity* alarm = Instantiate(*Template("templates/LevelAlarm"));
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(alarm, nullptr);
    Turret& t = *turret->GetComponent<Turret>();
    ASSERT_NE(t.targetsSeekerTrigger.Get(), nullptr);
    EXPECT_FALSE(t.targetsSeekerTrigger->GetEntity().IsActiveSelf());
    EXPECT_EQ(t.targetsSeekerTrigger->GetLayers(), 1u << 9);
    EXPECT_NE(t.head.Get(), nullptr);
    EXPECT_NE(t.targetsSeekerFoV.Get(), nullptr);
    LevelAlarm& a = *alarm->GetComponent<LevelAlarm>();
    ASSERT_EQ(a.alarmMeshRenderers.size(), 2u);
    for (const Ref<MeshRenderer>& lamp : a.alarmMeshRenderers) {
        ASSERT_TRUE(lamp);
        EXPECT_GE(lamp->GetMaterialCount(), 2);
    }
    EXPECT_NE(a.alarmSFX.Get(), nullptr);
    EXPECT_EQ(a.alarmRotatingVisuals.size(), 2u);
}

}  // namespace
}  // namespace nw::test
