// The motion-to-sound component loaded from level data: the loop starting with growth, its
// pitch and volume following the growth with a delayed fall, stopping after a pause, sudden
// changes, the end clip and bad tuning.

#include <string>

#include <gtest/gtest.h>

#include "kit/audio/KitAudioTypes.h"
#include "kit/audio/MotionToSound.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "tests/kit/audio/KitAudioFixture.h"

namespace nw::test {
namespace {

class MotionToSoundTest : public KitAudioFixture {
protected:
    void SetUp() override {
        WriteModule("SFX", R"({"type": "SFXPlayerSettings"})");
        VelnoSettings::Initialize();
        SFXPlayer::Initialize();
        RegisterKitAudioTypes();
        engine.LoadScene(R"({"entities": [{"name": "Wheel", "components": [
            {"type": "AudioSource", "clip": {"asset": "audio/long"}, "loop": true,
             "playOnAwake": false},
            {"type": "MotionToSound", "endClip": {"asset": "audio/shot"},
             "endClipVolume": {"Min": 0.5, "Max": 0.5}}]}]})");
        Entity* wheel = engine.Get().GetActiveScene().FindRoot("Wheel");
        ASSERT_NE(wheel, nullptr);
        motion = wheel->GetComponent<MotionToSound>();
        source = wheel->GetComponent<AudioSource>();
        ASSERT_TRUE(motion && source);
    }

    MotionToSound* motion = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(MotionToSoundTest, LoopFollowsTheGrowthOfTheMotion) {
    motion->RecordMotion(1.0f, false);  // ignored until activated
    EXPECT_FALSE(source->IsPlaying());

    motion->Activate();
    motion->RecordMotion(0.02f, false);  // 0.4 of the largest change
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.2f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.58f);
    motion->RecordMotion(0.09f, false);  // beyond the largest change: the top of both ranges
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);

    // A slower growth right after a peak keeps the peak's pitch and volume...
    engine.RunFrames(1);
    motion->RecordMotion(0.11f, false);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
    // ...and lowers them once no new peak came for a while.
    RunSeconds(0.15f);
    motion->RecordMotion(0.13f, false);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.2f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.58f);

    // A sudden change restarts the loop.
    RunSeconds(0.3f);
    motion->RecordMotion(0.15f, false);
    EXPECT_GT(source->GetTime(), 0.2f);
    motion->RecordMotion(0.2f, true);
    EXPECT_FLOAT_EQ(source->GetTime(), 0);
    EXPECT_TRUE(source->IsPlaying());

    // No growth: it keeps playing for a moment, then stops.
    motion->RecordMotion(0.2f, false);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.15f);
    motion->RecordMotion(0.2f, false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(MotionToSoundTest, EndPlaysTheEndClipUnlessSilent) {
    motion->Activate();
    motion->RecordMotion(0.05f, false);
    motion->End(true);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(motion->IsActive());
    EXPECT_FALSE(SFXPlayer::IsPlaying(0));

    motion->Activate();
    motion->RecordMotion(0.05f, false);  // the motion was forgotten: it grows from 0 again
    EXPECT_TRUE(source->IsPlaying());
    motion->End(false);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_TRUE(SFXPlayer::IsPlaying(0));
    AudioSource* end = SFXPlayer::GetSource(0)->GetAudioSource();
    EXPECT_EQ(end->GetClip()->GetName(), "shot");
    EXPECT_FLOAT_EQ(end->GetVolume(), 0.5f);
    motion->RecordMotion(1.0f, false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(MotionToSoundTest, UnusableLargestChangeIsReportedAndReplaced) {
    engine.LoadScene(R"({"entities": [{"name": "Crank", "components": [
        {"type": "AudioSource", "clip": {"asset": "audio/long"}, "loop": true,
         "playOnAwake": false},
        {"type": "MotionToSound", "maximumChangeInMotion": 0}]}]})");
    EXPECT_TRUE(log.Contains(
        "MotionToSound on \"Crank\": maximumChangeInMotion 0 must be above 0; using 0.05"));
    auto* crank = engine.Get().GetActiveScene().FindRoot("Crank")->GetComponent<MotionToSound>();
    crank->Activate();
    crank->RecordMotion(0.02f, false);
    AudioSource* crankSource = crank->GetEntity().GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(crankSource->GetPitch(), 1.2f);
}

}  // namespace
}  // namespace nw::test
