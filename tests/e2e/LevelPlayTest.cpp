#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "game/level/CameraFollow.h"
#include "kit/audio/MusicPlayer.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/camera_ui/ZCamera.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/core/GlobalManagers.h"
#include "kit/core/ProgressManager.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Plays a shipped level in this process with a scripted pointer, so that tests can look at
// the player's placement.
class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = PrefsStore::Open(":memory:");
        Prefs::SetCurrent(prefs_.get());
        VelnoSettings::ResetForTesting();
        VelnoDebugger::ResetForTesting();
        ProgressManager::ResetForTesting();
        VelnoSceneManager::ResetForTesting();
        GlobalManagers::ResetForTesting();
        SFXPlayer::ResetForTesting();
        MusicPlayer::ResetForTesting();
        ConsumablesManager::ResetForTesting();
        RegisterAllTypes();
        RegisterAllStartupServices();
        EngineOptions options;
        options.assetsDir = SourceDir() + "/assets";
        engine_ = std::make_unique<Engine>(options);
        std::string error;
        ASSERT_TRUE(InstallSubsystems(*engine_, RunOptions{}, error)) << error;
    }
    void TearDown() override {
        engine_.reset();
        Prefs::SetCurrent(nullptr);
    }
    // Boots straight into a level scene with the given input script.
    void Play(int buildIndex, const std::string& script) {
        std::string error;
        std::optional<InputScript> parsed = InputScript::Parse(script, "test script", &error);
        ASSERT_TRUE(parsed) << error;
        InputSubsystem::GetCurrent()->SetProvider(std::make_unique<ScriptedPointerSource>(*parsed));
        ASSERT_TRUE(engine_->Boot(buildIndex, error)) << error;
    }
    void RunUntil(double seconds) {
        while (Time::GetTimeExact() < seconds) engine_->RunFrame();
    }
    Vector3 PlayerPosition() {
        Entity* player = engine_->GetActiveScene().FindRoot("Player");
        return player ? player->GetTransform().GetPosition() : Vector3(NAN);
    }

    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(LevelPlayTest, FullDeflectionWalksAtSixUnitsASecond) {
    // movementSpeed 300 x the 0.02 s step: 6 units a second at full deflection.
    Play(1, "0.5 down 540 600\n0.6 move 540 800\n");
    RunUntil(1.0);
    float z0 = PlayerPosition().z;
    RunUntil(3.0);
    float z1 = PlayerPosition().z;
    EXPECT_NEAR((z1 - z0) / 2.0f, 6.0f, 0.15f);
    EXPECT_NEAR(PlayerPosition().x, 0, 0.01f);
}

TEST_F(LevelPlayTest, PushingIntoAWallLeavesThePlayerInFrontOfIt) {
    // The south wall's inner face is at z = -6; the capsule's radius is 0.4.
    Play(1, "0.5 down 540 600\n0.6 move 540 400\n3.6 up\n");
    RunUntil(4.0);
    Vector3 p = PlayerPosition();
    EXPECT_GT(p.z, -6.0f + 0.3f);
    EXPECT_LT(p.z, -6.0f + 0.6f);
}

// On a phone with a 100-pixel notch the HUD's label and coin bar keep below it, and the main
// camera, moved by the follow camera, carries the camera rig's ZCamera.
TEST_F(LevelPlayTest, TheHudKeepsInsideTheSafeAreaAndTheMainCameraCarriesAZCamera) {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea(0, 0, 1080, 1820);
    Play(1, "");
    RunUntil(0.5);
    Screen::SetSafeArea(0, 0, 1080, 1920);
    Camera* cam = Camera::GetMain();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetEntity().GetComponent<ZCamera>(), nullptr);
    EXPECT_NE(cam->GetEntity().GetParent()->GetComponent<CameraFollow>(), nullptr);
    Entity* hud = engine_->GetActiveScene().FindRoot("HUD");
    ASSERT_NE(hud, nullptr);
    for (const char* name : {"SafeArea/LevelLabel", "SafeArea/CoinBar"}) {
        Transform* t = hud->GetTransform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        const Rect2D r = t->GetEntity().GetComponent<UIRect>()->GetScreenRect();
        EXPECT_LE(r.y + r.height, 1820.5f) << name;
        EXPECT_GT(r.y + r.height, 1700) << name << " stays at the top";
    }
}

// Level 7's hall lamp swings on its cord between its two marks (28 degrees either side), and
// its eased cycles never carry the bulb past them.
TEST_F(LevelPlayTest, TheHallLampOfLevelSevenSwingsBetweenItsMarks) {
    Play(7, "");
    RunUntil(0.2);
    Entity* bulb = engine_->GetActiveScene().Find("Level/Hall Lamp/Swing/Bulb");
    ASSERT_NE(bulb, nullptr);
    const float centreX =
        engine_->GetActiveScene().Find("Level/Hall Lamp")->GetTransform().GetPosition().x;
    const float reach = 1.6f * std::sin(28 * 0.017453292f);
    float lowest = 0, highest = 0;
    while (Time::GetTimeExact() < 4.0) {
        engine_->RunFrame();
        const float x = bulb->GetTransform().GetPosition().x - centreX;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_LT(lowest, -0.9f * reach);
    EXPECT_GT(highest, 0.9f * reach);
    EXPECT_GE(lowest, -reach - 1e-3f);
    EXPECT_LE(highest, reach + 1e-3f);
}

}  // namespace
}  // namespace nw::test
