// The sound-effects player over headless audio: ids, the growing pool of sources, volume and
// random ranges, delays and fades, stopping, completion in game time, and the run trace.

#include <gtest/gtest.h>

#include "tests/kit/audio/SFXPlayerFixture.h"

namespace nw::test {
namespace {

// Plays sounds through SFXPlayer and follows them by id from start to completion. A play takes a
// free source from the pool or adds one, and the source goes back when the sound ends or is
// stopped, while the ids only count upwards. StartSFX comes first wherever the player is used;
// RunSeconds and RunFrames then move game time, on which delays, fades and completion depend.
// Random values are checked by repeating the same draws from the same seed.
TEST_F(SFXPlayerTest, IdsCountFromZeroAndAreNeverReused) {
    StartSFX();
    AudioClip* shot = Clip("shot");
    EXPECT_EQ(SFXPlayer::Play(shot), 0);
    EXPECT_EQ(SFXPlayer::Play(shot), 1);
    RunSeconds(0.7f);
    EXPECT_FALSE(SFXPlayer::IsPlaying(0));
    EXPECT_FALSE(SFXPlayer::IsPlaying(1));
    // The sources are free again, but the ids go on.
    EXPECT_EQ(SFXPlayer::Play(shot), 2);
    EXPECT_TRUE(SFXPlayer::IsPlaying(2));
    EXPECT_FALSE(SFXPlayer::IsPlaying(0));
}

TEST_F(SFXPlayerTest, OverlappingSoundsGrowThePoolBySourcesThatSurviveSceneLoads) {
    StartSFX();
    // The pool starts with a single source, so three overlapping sounds must add two.
    EXPECT_EQ(SFXPlayer::GetAudioSourcePool().GetCurPoolMaxSize(), 1);
    AudioClip* shot = Clip("shot");
    AudioClip* longClip = Clip("long");
    const int a = SFXPlayer::Play(longClip);
    const int b = SFXPlayer::Play(shot);
    const int c = SFXPlayer::Play(shot);
    EXPECT_EQ(SFXPlayer::GetAudioSourcePool().GetCurPoolMaxSize(), 3);
    EXPECT_EQ(BusySources(), 3u);
    EXPECT_EQ(FreeSources(), 0u);
    ASSERT_TRUE(SourceOf(a) && SourceOf(b) && SourceOf(c));
    EXPECT_NE(SourceOf(a), SourceOf(b));
    EXPECT_NE(SourceOf(b), SourceOf(c));
    for (int id : {a, b, c}) EXPECT_TRUE(SourceOf(id)->IsPlaying()) << id;

    // A level change does not cut the sounds: holder and sources are persistent.
    engine.LoadScene(R"({"entities": [{"name": "Level"}]})");
    Entity* holder = engine.Get().GetPersistentScene().FindRoot("SFXSources");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(SourceOf(a)->IsPlaying());

    // Long enough for the half-second clips to finish but not the long one, so two of the three
    // sources come free.
    RunSeconds(0.7f);
    EXPECT_FALSE(SFXPlayer::IsPlaying(b));
    EXPECT_FALSE(SFXPlayer::IsPlaying(c));
    EXPECT_TRUE(SFXPlayer::IsPlaying(a));
    EXPECT_EQ(FreeSources(), 2u);
    // Free sources are reused before the pool grows again.
    SFXPlayer::Play(shot);
    SFXPlayer::Play(shot);
    EXPECT_EQ(SFXPlayer::GetAudioSourcePool().GetCurPoolMaxSize(), 3);
    // The long sound and two short ones hold all three sources, so this play adds a fourth.
    SFXPlayer::Play(shot);
    EXPECT_EQ(SFXPlayer::GetAudioSourcePool().GetCurPoolMaxSize(), 4);
    for (const Ref<VelnoAudioSource>& unit : SFXPlayer::GetAudioSourcePool().GetAllPoolUnits()) {
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->GetEntity().GetParent(), holder);
    }
}

TEST_F(SFXPlayerTest, VolumeScaleAndRandomRangesAreApplied) {
    StartSFX(R"(, "VolumeScale": 0.5)");
    AudioClip* shot = Clip("shot");
    AudioClip* longClip = Clip("long");
    AudioClip* theme = Clip("theme");
    const FloatRange volumes(0.2f, 1.0f);
    const FloatRange pitches(0.8f, 1.25f);
    const FloatRange none;
    SFXClip record(shot, volumes, pitches);
    SFXClips variants({shot, longClip, theme}, volumes, pitches);

    struct Expected {
        AudioClip* clip;
        float volume;
        float pitch;
    };
    // play makes the sound, and draw works out what it should get by taking the same random values
    // itself.
    struct Case {
        const char* name;
        std::function<int()> play;
        std::function<Expected()> draw;  // the same draws in the documented order
    };
    const std::vector<Case> cases = {
        {"clip", [&] { return SFXPlayer::Play(shot, 0.4f); },
         [&] {
             // The module's scale applies to a fixed volume too: 0.4 * 0.5 = 0.2.
             return Expected{shot, 0.2f, 1.0f};
         }},
        {"clip and pitch", [&] { return SFXPlayer::Play(shot, 1.0f, 1.5f); },
         [&] {
             // Only the volume is scaled; the pitch of 1.5 passes through unchanged.
             return Expected{shot, 0.5f, 1.5f};
         }},
        {"ranges", [&] { return SFXPlayer::Play(shot, volumes, pitches, none, none); },
         [&] {
             const float v = volumes.GetRandomValue();
             const float p = pitches.GetRandomValue();
             // The fade-in and delay ranges are drawn after volume and pitch, and their values
             // play no part in what is compared.
             none.GetRandomValue();
             none.GetRandomValue();
             return Expected{shot, v * 0.5f, p};
         }},
        {"SFXClip", [&] { return SFXPlayer::Play(record); },
         [&] {
             const float v = volumes.GetRandomValue();
             const float p = pitches.GetRandomValue();
             return Expected{shot, v * 0.5f, p};
         }},
        {"SFXClips", [&] { return SFXPlayer::Play(variants); },
         [&] {
             AudioClip* all[] = {shot, longClip, theme};
             // The clip is picked before volume and pitch. Another order would hand the same
             // random numbers to different values and break the comparison.
             AudioClip* clip = all[Random::Range(0, 3)];
             const float v = volumes.GetRandomValue();
             const float p = pitches.GetRandomValue();
             return Expected{clip, v * 0.5f, p};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed : {3u, 11u, 2024u}) {
            Random::SetSeed(seed);
            const Expected e = c.draw();
            // Seeding again rewinds the generator, so the player draws the same numbers the
            // expectation just used.
            Random::SetSeed(seed);
            const int id = c.play();
            AudioSource* source = SourceOf(id);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetClip(), e.clip);
            EXPECT_FLOAT_EQ(source->GetVolume(), e.volume);
            EXPECT_FLOAT_EQ(source->GetPitch(), e.pitch);
            EXPECT_TRUE(source->IsPlaying());
            SFXPlayer::Stop(id);
        }
    }
}

TEST_F(SFXPlayerTest, SFXClipsPicksEachClipWithEqualChance) {
    AudioClip* shot = Clip("shot");
    AudioClip* longClip = Clip("long");
    AudioClip* theme = Clip("theme");
    const SFXClips variants({shot, longClip, theme}, {1, 1}, {1, 1});
    std::array<int, 3> counts{};
    // 3000 picks among three clips average 1000 apiece, with a standard deviation of about 26. The
    // band of 900 to 1100 is nearly four deviations wide on either side, so an even pick seldom
    // falls outside it.
    for (int i = 0; i < 3000; ++i) {
        AudioClip* clip = variants.GetClip();
        counts[clip == shot ? 0 : clip == longClip ? 1 : 2]++;
    }
    for (int n : counts) {
        EXPECT_GT(n, 900);
        EXPECT_LT(n, 1100);
    }

    // An empty list is reported instead of read past its end.
    const SFXClips empty;
    EXPECT_EQ(empty.GetClip(), nullptr);
    EXPECT_EQ(LinesOf("SFX Player").size(), 1u);
}

TEST_F(SFXPlayerTest, SoundEffectRecordsLoadFromLevelData) {
    RegisterKitAudioTypes();
    // The type has to be registered before the scene loads, because the level data names it.
    RegisterType<SoundUser, Component>("SoundUser")
        .Field("hit", &SoundUser::hit)
        .Field("steps", &SoundUser::steps);
    // Ranges with equal ends make the random getters return one known value, such as 0.5 for the
    // delay.
    engine.LoadScene(R"({"entities": [{"name": "User", "components": [{"type": "SoundUser",
        "hit": {"Clip": {"asset": "audio/shot"}, "PitchRange": {"Min": 0.9, "Max": 1.1}},
        "steps": {"Clips": [{"asset": "audio/shot"}, {"asset": "audio/long"}],
                  "FadeInDurationRange": {"Min": 0.25, "Max": 0.25},
                  "DelayRange": {"Min": 0.5, "Max": 0.5}}}]}]})");
    Entity* entity = engine.Get().GetActiveScene().FindRoot("User");
    ASSERT_NE(entity, nullptr);
    const SoundUser* user = entity->GetComponent<SoundUser>();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->hit.GetClip(), Clip("shot"));
    EXPECT_FLOAT_EQ(user->hit.VolumeRange.Min, 1);  // untouched defaults stay 1 to 1
    EXPECT_FLOAT_EQ(user->hit.VolumeRange.Max, 1);
    EXPECT_FLOAT_EQ(user->hit.PitchRange.Min, 0.9f);
    EXPECT_FLOAT_EQ(user->hit.PitchRange.Max, 1.1f);
    EXPECT_FLOAT_EQ(user->hit.GetDelay(), 0);
    ASSERT_EQ(user->steps.Clips.size(), 2u);
    EXPECT_EQ(user->steps.Clips[1].Get(), Clip("long"));
    EXPECT_FLOAT_EQ(user->steps.GetFadeInDuration(), 0.25f);
    EXPECT_FLOAT_EQ(user->steps.GetDelay(), 0.5f);
}

TEST_F(SFXPlayerTest, DelayedSoundStartsLaterAndFadesInToItsVolume) {
    StartSFX();
    std::vector<float> starts;
    audio->GetOnPlay().AddListener(
        [&](AudioSource*, AudioClip*) { starts.push_back(Time::GetTime()); });
    const float t0 = Time::GetTime();
    // The fade-in of 0.5 comes before the delay of 0.25 in the argument list.
    const int id = SFXPlayer::Play(Clip("long"), 0.8f, 1.0f, 0.5f, 0.25f);
    AudioSource* source = SourceOf(id);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(SFXPlayer::IsPlaying(id));  // waiting to start still counts

    RunSeconds(0.2f);
    EXPECT_TRUE(starts.empty());
    RunSeconds(0.1f);
    ASSERT_EQ(starts.size(), 1u);
    // A start falls on a frame, so it may miss 0.25 by up to one and a half frames of 1/60 second.
    EXPECT_NEAR(starts[0] - t0, 0.25f, 1.5f / 60);
    EXPECT_TRUE(source->IsPlaying());
    // About 0.05 seconds into the half-second fade, far below the target of 0.8.
    EXPECT_LT(source->GetVolume(), 0.3f);

    // Halfway through the eased fade the volume is about half way.
    RunSeconds(0.2f);
    // 0.5 seconds after the call, less the 0.25 delay, is the middle of the fade: half of 0.8 is
    // 0.4.
    EXPECT_NEAR(source->GetVolume(), 0.4f, 0.08f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.8f);
}

TEST_F(SFXPlayerTest, TinyDelaysAndFadesCountAsNone) {
    StartSFX();
    struct Case {
        float delay;
        float fadeIn;
        bool startsAtOnce;
        bool fades;
    };
    // The two limits differ at exactly 0.001: a delay of that length still counts, while a fade-in
    // has to be longer, as 0.0011 is.
    const Case cases[] = {
        {0.0f, 0.0f, true, false},   {0.0009f, 0.0f, true, false}, {0.001f, 0.0f, false, false},
        {0.0f, 0.001f, true, false}, {0.0f, 0.0011f, true, true},  {0.0f, 0.3f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " fade " << c.fadeIn);
        const int id = SFXPlayer::Play(Clip("long"), 0.6f, 1.0f, c.fadeIn, c.delay);
        AudioSource* source = SourceOf(id);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->IsPlaying(), c.startsAtOnce);
        EXPECT_FLOAT_EQ(source->GetVolume(), c.fades ? 0.0f : 0.6f);
        SFXPlayer::Stop(id);
    }
}

TEST_F(SFXPlayerTest, StopByIdAtOnceOrAfterAFadeOut) {
    StartSFX();
    AudioClip* longClip = Clip("long");
    const int now = SFXPlayer::Play(longClip);
    AudioSource* source = SourceOf(now);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(SFXPlayer::Stop(now));
    EXPECT_FALSE(SFXPlayer::IsPlaying(now));
    EXPECT_FALSE(source->IsPlaying());
    // Stopping also takes the clip off the source, so a free source holds no clip.
    EXPECT_EQ(source->GetClip(), nullptr);
    EXPECT_EQ(FreeSources(), 1u);

    log.Clear();
    EXPECT_FALSE(SFXPlayer::Stop(now));
    // An id that was never given out gets the same answer as one that has ended.
    EXPECT_FALSE(SFXPlayer::Stop(42));
    const std::string notPlaying = KitLine("SFX Player", LogType::Verbose,
                                           "The sound effect you're trying to stop isn't playing.");
    EXPECT_EQ(LinesOf("SFX Player"), (std::vector<std::string>{notPlaying, notPlaying}));

    const int faded = SFXPlayer::Play(longClip, 0.8f);
    source = SourceOf(faded);
    ASSERT_TRUE(SFXPlayer::Stop(faded, 1.0f));
    RunSeconds(0.5f);
    // A sound that is fading out still counts as playing, unlike a music track in its fade.
    EXPECT_TRUE(SFXPlayer::IsPlaying(faded));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetVolume(), 0.4f, 0.08f);
    RunSeconds(0.55f);
    EXPECT_FALSE(SFXPlayer::IsPlaying(faded));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 0);
    EXPECT_EQ(BusySources(), 0u);
}

TEST_F(SFXPlayerTest, StopAllStopsWhatPlaysAtThatMoment) {
    StartSFX();
    AudioClip* shot = Clip("shot");
    AudioClip* longClip = Clip("long");
    for (int i = 0; i < 3; ++i) SFXPlayer::Play(shot);
    RunSeconds(0.7f);
    // The short sounds took ids 0 to 2 and have ended. The next three take 4 to 6, which leaves 3
    // and 7 as the only live ids, with ended ones between them.
    ASSERT_EQ(SFXPlayer::Play(longClip), 3);
    for (int i = 0; i < 3; ++i) SFXPlayer::Play(shot);
    RunSeconds(0.7f);
    ASSERT_EQ(SFXPlayer::Play(longClip), 7);
    for (int id = 0; id < 8; ++id) EXPECT_EQ(SFXPlayer::IsPlaying(id), id == 3 || id == 7) << id;

    SFXPlayer::StopAll(0);
    EXPECT_FALSE(SFXPlayer::IsPlaying(3));
    EXPECT_FALSE(SFXPlayer::IsPlaying(7));
    EXPECT_EQ(BusySources(), 0u);
    // Free sources equal to the pool's size means none was lost on the way back.
    EXPECT_EQ(FreeSources(),
              static_cast<std::size_t>(SFXPlayer::GetAudioSourcePool().GetCurPoolMaxSize()));
}

TEST_F(SFXPlayerTest, SoundsCompleteInGameTimeAndFreeTheirSources) {
    StartSFX();
    std::vector<int> completed;
    // The pool holds one source at this point, so the next play is bound to use it and the
    // listener hears its completion.
    VelnoAudioSource* first = SFXPlayer::GetAudioSourcePool().pool.front().Get();
    first->OnCompleted.AddListener([&](int id) { completed.push_back(id); });

    // At half speed the half-second clip takes twice as many frames.
    Time::SetTimeScale(0.5f);
    const int id = SFXPlayer::Play(Clip("shot"));
    // 56 frames of 1/60 second at half speed are about 0.47 seconds of game time, just short of
    // the clip's 0.5. Ten more make 0.55.
    engine.RunFrames(56);
    EXPECT_TRUE(SFXPlayer::IsPlaying(id));
    engine.RunFrames(10);
    EXPECT_FALSE(SFXPlayer::IsPlaying(id));
    EXPECT_EQ(completed, std::vector<int>{id});
    EXPECT_EQ(BusySources(), 0u);
    // RunSeconds below counts on normal speed.
    Time::SetTimeScale(1);

    // Without a clip a sound completes in the next frame, or after its delay.
    const int empty = SFXPlayer::Play(nullptr);
    EXPECT_TRUE(SFXPlayer::IsPlaying(empty));
    engine.RunFrames(1);
    EXPECT_FALSE(SFXPlayer::IsPlaying(empty));
    const int delayed = SFXPlayer::Play(nullptr, 1, 1, 0, 0.5f);
    RunSeconds(0.45f);
    EXPECT_TRUE(SFXPlayer::IsPlaying(delayed));
    RunSeconds(0.1f);
    EXPECT_FALSE(SFXPlayer::IsPlaying(delayed));

    // A looping sound keeps its source until it is stopped.
    const int loop = SFXPlayer::Play(Clip("shot"), 1, 1, 0, 0, true);
    // Three times the clip's length, so a sound that did not loop would have ended.
    RunSeconds(1.5f);
    EXPECT_TRUE(SFXPlayer::IsPlaying(loop));
    EXPECT_TRUE(SourceOf(loop)->IsPlaying());
    EXPECT_TRUE(SFXPlayer::Stop(loop));
    EXPECT_EQ(BusySources(), 0u);
}

TEST_F(SFXPlayerTest, TraceShowsEachSoundWithItsClipAndId) {
    StartSFX();
    OpenTrace();
    SFXPlayer::Play(Clip("shot"));
    SFXPlayer::Play(Clip("long"), 1, 1, 0, 0.5f);
    SFXPlayer::Play(nullptr);
    const std::vector<std::string> lines = ReadTrace();
    // No frame has run, so the delayed sound is traced at the call and not when it becomes
    // audible. A play without a clip still takes an id and is traced with an empty name.
    EXPECT_EQ(lines,
              (std::vector<std::string>{Trace::Format("sound", {{"clip", "shot"}, {"id", 0}}),
                                        Trace::Format("sound", {{"clip", "long"}, {"id", 1}}),
                                        Trace::Format("sound", {{"clip", ""}, {"id", 2}})}));
}

}  // namespace
}  // namespace nw::test
