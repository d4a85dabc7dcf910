// The audio-source wrapper on its own: fade-out stops and their events, a new Play
// abandoning the earlier sound, volume fades, and completion after the nominal length.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/audio/KitAudioTypes.h"
#include "kit/audio/VelnoAudioSource.h"
#include "platform/core/Entity.h"
#include "tests/kit/audio/KitAudioFixture.h"

namespace nw::test {
namespace {

// Fixture with a platform AudioSource and the wrapper on one entity. The wrapper's three events
// are written as text into one shared list, so comparing the whole list checks order, count and
// absence together.
class VelnoAudioSourceTest : public KitAudioFixture {
protected:
    VelnoAudioSourceTest() {
        RegisterKitAudioTypes();
        Entity& entity = Entity::Create("Speaker");
        platform = entity.AddComponent<AudioSource>();
        platform->SetPlayOnAwake(false);
        source = entity.AddComponent<VelnoAudioSource>();
        source->OnCompleted.AddListener(
            [this](int id) { events.push_back("completed " + std::to_string(id)); });
        source->OnStopped.AddListener(
            [this](int id) { events.push_back("stopped " + std::to_string(id)); });
        source->OnStartedStopping.AddListener([this](int id, float duration) {
            // std::to_string prints a float with six decimals, so a duration of 1 reads "1.000000"
            // in the expected lists.
            events.push_back("stopping " + std::to_string(id) + " " + std::to_string(duration));
        });
    }

    AudioSource* platform = nullptr;
    VelnoAudioSource* source = nullptr;
    std::vector<std::string> events;
};

TEST_F(VelnoAudioSourceTest, FadeOutStopAnnouncesItselfAndStopsAtItsEnd) {
    EXPECT_EQ(source->GetAudioSource(), platform);
    source->Play(Clip("long"), 7, false, 0.8f);
    EXPECT_EQ(source->GetAudioID(), 7);
    source->Stop(1.0f);
    // The announcement comes from inside Stop, before any frame has run.
    EXPECT_EQ(events, std::vector<std::string>{"stopping 7 1.000000"});
    RunSeconds(0.5f);
    EXPECT_TRUE(platform->IsPlaying());
    // Half of a one-second fade from 0.8 leaves 0.4. The tolerance is a tenth of the whole fade,
    // since the volume moves in frame steps.
    EXPECT_NEAR(platform->GetVolume(), 0.4f, 0.08f);
    RunSeconds(0.55f);
    EXPECT_EQ(events, (std::vector<std::string>{"stopping 7 1.000000", "stopped 7"}));
    EXPECT_FALSE(platform->IsPlaying());
    EXPECT_EQ(platform->GetClip(), nullptr);
    // The next test sees this clip complete within 2.2 s of its Play. Here 2.55 s will have
    // passed, so a surviving wait would have reported by now.
    RunSeconds(1.5f);  // the abandoned completion wait never reports
    EXPECT_EQ(events.size(), 2u);

    // Below a millisecond the stop is immediate.
    source->Play(Clip("long"), 8);
    source->Stop(0.0009f);
    EXPECT_EQ(events.back(), "stopped 8");
    EXPECT_FALSE(platform->IsPlaying());
}

TEST_F(VelnoAudioSourceTest, PlayingAgainAbandonsTheEarlierSoundWithoutEvents) {
    std::vector<std::string> starts;
    audio->GetOnPlay().AddListener(
        [&](AudioSource*, AudioClip* clip) { starts.push_back(clip ? clip->GetName() : ""); });
    source->Play(Clip("shot"), 1, false, 1, 1, 0.0f, 0.5f);  // delayed start
    source->Play(Clip("jingle"), 2, false, 1, 1, 0.5f);      // fading in
    RunSeconds(0.2f);
    source->Play(Clip("long"), 3, false, 0.6f);
    // This ends 0.6 s after the first Play. A surviving delayed start, due at 0.5 s, would
    // therefore show up in the list of starts.
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(platform->GetVolume(), 0.6f);  // the fade-in of 2 was abandoned
    EXPECT_EQ(starts, (std::vector<std::string>{"jingle", "long"}));
    RunSeconds(1.8f);
    // Sounds 1 and 2 were replaced, not stopped, so they leave neither a stopped nor a completed
    // event.
    EXPECT_EQ(events, std::vector<std::string>{"completed 3"});
}

TEST_F(VelnoAudioSourceTest, VolumeFadesKeepTheSoundPlayingAndStartFromTheCurrentVolume) {
    // The clip lasts 0.5 s and the test about 2.9 s, so it is played looping. Otherwise it would
    // complete on the way and end the fades.
    source->Play(Clip("shot"), 5, true, 0.8f);
    source->FadeOutVolume(1.0f);
    RunSeconds(0.5f);
    const float halfway = platform->GetVolume();
    EXPECT_NEAR(halfway, 0.4f, 0.08f);
    source->FadeInVolume(1.0f);
    EXPECT_FLOAT_EQ(platform->GetVolume(), halfway);  // no jump: it starts where it is
    RunSeconds(1.05f);
    // The fade-in aims at the volume given to Play, not at full volume and not at the level it
    // started from.
    EXPECT_FLOAT_EQ(platform->GetVolume(), 0.8f);

    source->FadeOutVolume(0.5f);
    RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(platform->GetVolume(), 0);
    // Unlike a fading Stop, a volume fade down to zero leaves the source running, so a later
    // fade-in can bring the same sound back.
    EXPECT_TRUE(platform->IsPlaying());
    source->FadeInVolume(0.5f, 0.25f);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(platform->GetVolume(), 0);  // still waiting for its delay
    // 0.8 s have then passed since the call, more than the 0.25 s delay plus the 0.5 s fade.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(platform->GetVolume(), 0.8f);
    EXPECT_TRUE(events.empty());
}

TEST_F(VelnoAudioSourceTest, CompletionWaitsForTheNominalLengthAndForSilence) {
    struct Case {
        float pitch;
        float silentAfter;     // the clip of 0.5 s at this pitch
        float completedAfter;  // the later of that and the nominal length
    };
    // At pitch 2 the clip falls silent after 0.5 / 2 = 0.25 s, yet completion waits for the
    // nominal 0.5 s. At pitch 0.5 it sounds for 0.5 / 0.5 = 1 s, and completion waits for that
    // instead.
    const Case cases[] = {{2.0f, 0.25f, 0.5f}, {1.0f, 0.5f, 0.5f}, {0.5f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        events.clear();
        source->Play(Clip("shot"), 9, false, 1, c.pitch);
        RunSeconds(c.completedAfter - 0.05f);
        // Just before completion only the pitch 2 case is already silent: 0.25 is below 0.45,
        // while 0.5 exceeds 0.45 and 1.0 exceeds 0.95.
        EXPECT_EQ(platform->IsPlaying(), c.silentAfter > c.completedAfter - 0.05f);
        EXPECT_TRUE(events.empty());
        RunSeconds(0.1f);
        EXPECT_EQ(events, std::vector<std::string>{"completed 9"});
        EXPECT_EQ(platform->GetClip(), nullptr);
    }
}

}  // namespace
}  // namespace nw::test
