#include <gtest/gtest.h>

#include <memory>

#include "game/level/Footsteps.h"
#include "kit/audio/KitAudioStartup.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {
namespace {

// The level with the sound-effects player and the shipped player's footsteps (a step every
// 0.3 s), the player floating so that it runs freely.
class FootstepsTest : public LevelFixture {
protected:
    FootstepsTest() {
        RegisterKitAudioStartup();
        SFXPlayer::ResetForTesting();
        InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
        WriteModule("SFX", R"({"type": "SFXPlayerSettings"})");
        StartLevel();
        player = &GetPlayer();
        steps = &Get<Footsteps>("Player");
        Get<Rigidbody>("Player").SetUseGravity(false);
        engine.RunFrames(1);
    }
    ~FootstepsTest() override { SFXPlayer::ResetForTesting(); }
    void Stick(float x, float y) { player->GetJoystick()->OnValueChange.Invoke({x, y, 0}); }

    Player* player = nullptr;
    Footsteps* steps = nullptr;
};

TEST_F(FootstepsTest, StepsSoundWhileThePlayerRunsAndStopWithIt) {
    engine.RunFrames(60);
    EXPECT_EQ(steps->GetStepCount(), 0);

    Stick(0, 1);
    engine.RunFrames(6);  // 0.1 s: the first step comes half an interval in
    EXPECT_EQ(steps->GetStepCount(), 0);
    engine.RunFrames(4);
    EXPECT_EQ(steps->GetStepCount(), 1);
    engine.RunFrames(54);  // 0.9 s more: three more steps
    EXPECT_EQ(steps->GetStepCount(), 4);
    EXPECT_GE(SFXPlayer::GetAudioSourcePool().GetTakenUnits().size(), 1u);

    Stick(0, 0);
    engine.RunFrames(60);
    EXPECT_EQ(steps->GetStepCount(), 4);
    // Stopped by the level's end: running on the spot makes no steps either.
    Stick(0, 1);
    player->SetCanMove(false);
    engine.RunFrames(60);
    EXPECT_EQ(steps->GetStepCount(), 4);
}

}  // namespace
}  // namespace nw::test
