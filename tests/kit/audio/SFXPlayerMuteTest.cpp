// The sound-effects player's mute state: pooled and followed sources, UI sounds, the stored
// state at the next start, and a missing or disabled module.

#include <gtest/gtest.h>

#include "tests/kit/audio/SFXPlayerFixture.h"

namespace nw::test {
namespace {

// Checks that one mute state reaches pooled sources, plain sources with a follower and UI sounds,
// and that it lasts between runs. SetIsMuted changes the live sources and the stored preference
// together, and sources added later take the state over. At the next start the stored value goes
// before the module's default. With a missing or disabled module the calls log an error and leave
// both sources and preferences alone.
TEST_F(SFXPlayerTest, MuteReachesEveryPooledSourceAndIsStored) {
    StartSFX();
    EXPECT_EQ(Prefs::GetInt(SFXPlayer::IsMutedKey, -1), 0);  // first run stores the default
    AudioClip* shot = Clip("shot");
    const int a = SFXPlayer::Play(shot);
    SFXPlayer::Play(shot);
    SFXPlayer::SetIsMuted(true);
    EXPECT_TRUE(SFXPlayer::IsMuted());
    EXPECT_EQ(Prefs::GetInt(SFXPlayer::IsMutedKey, -1), 1);
    SFXPlayer::Play(shot);  // grows the pool: the new source is muted too
    for (const Ref<VelnoAudioSource>& unit : SFXPlayer::GetAudioSourcePool().GetAllPoolUnits()) {
        EXPECT_TRUE(unit->IsMuted());
        EXPECT_TRUE(unit->GetAudioSource()->IsMuted());
    }
    EXPECT_TRUE(SourceOf(a)->IsPlaying());  // muted sounds play on silently...
    // Longer than the half-second clip, so the muted sounds have had time to run out.
    RunSeconds(0.7f);
    EXPECT_EQ(BusySources(), 0u);  // ...and still complete

    SFXPlayer::SetIsMuted(false);
    EXPECT_EQ(Prefs::GetInt(SFXPlayer::IsMutedKey, -1), 0);
    for (const Ref<VelnoAudioSource>& unit : SFXPlayer::GetAudioSourcePool().GetAllPoolUnits()) {
        EXPECT_FALSE(unit->IsMuted());
    }
}

// A siren on a plain source of its own, as level data sets one up, with a follower.
TEST_F(SFXPlayerTest, AFollowerKeepsPlainSourcesOfItsEntityOnTheSfxMuteState) {
    StartSFX();
    // Muting before the scene loads means the follower cannot rely on a change being announced; it
    // has to read the state when it starts.
    SFXPlayer::SetIsMuted(true);
    engine.LoadScene(R"({"entities": [
        {"name": "Siren", "components": [
            {"type": "AudioSource", "clip": {"asset": "audio/long"}, "loop": true},
            {"type": "AudioSource", "clip": {"asset": "audio/shot"}},
            {"type": "SFXMuteFollower"}]},
        {"name": "Loose", "components": [{"type": "AudioSource"}]}]})");
    Scene& scene = engine.Get().GetActiveScene();
    const std::vector<AudioSource*> siren = scene.Find("Siren")->GetComponents<AudioSource>();
    AudioSource* loose = scene.Find("Loose")->GetComponent<AudioSource>();
    // Two sources on one entity show that the follower covers more than the first it finds.
    ASSERT_EQ(siren.size(), 2u);
    // Muted from the start, when the player already was.
    for (AudioSource* s : siren) EXPECT_TRUE(s->IsMuted());
    SFXPlayer::SetIsMuted(false);
    for (AudioSource* s : siren) EXPECT_FALSE(s->IsMuted());
    SFXPlayer::SetIsMuted(true);
    for (AudioSource* s : siren) EXPECT_TRUE(s->IsMuted());
    // This entity has no follower, so the player's mute state does not touch its source.
    EXPECT_FALSE(loose->IsMuted());
    // A disabled follower lets go; enabled again it catches up.
    auto* follower = scene.Find("Siren")->GetComponent<SFXMuteFollower>();
    follower->SetEnabled(false);
    SFXPlayer::SetIsMuted(false);
    // The source keeps the state it had when the follower was disabled, though the player is
    // unmuted by now.
    EXPECT_TRUE(siren[0]->IsMuted());
    follower->SetEnabled(true);
    EXPECT_FALSE(siren[0]->IsMuted());
}

// UI sounds asked for by clip, and the buttons' click, play as sound effects: the mute
// reaches them.
TEST_F(SFXPlayerTest, UiSoundsAndClicksPlayAsSoundEffects) {
    StartSFX();
    engine.LoadScene(R"({"entities": [
        {"name": "Clicks", "components": [
            {"type": "UIClickSound", "clip": {"asset": "audio/shot"}, "volume": 0.4}]}]})");
    // The UI calls give no id here, so the sound is looked up by clip name among the taken
    // sources.
    const auto playing = [](const std::string& clip) {
        for (const Ref<VelnoAudioSource>& u : SFXPlayer::GetAudioSourcePool().GetTakenUnits()) {
            const AudioSource* s = u ? u->GetAudioSource() : nullptr;
            if (s && s->IsPlaying() && s->GetClip()->GetName() == clip) return s;
        }
        // The cast gives both return statements the same pointer type, which the lambda's deduced
        // return type needs.
        return static_cast<const AudioSource*>(nullptr);
    };
    UISoundManager::PlaySound(Clip("long"), 0.7f);
    ASSERT_NE(playing("long"), nullptr);
    EXPECT_FLOAT_EQ(playing("long")->GetVolume(), 0.7f);
    UISoundManager::PlayClick();
    ASSERT_NE(playing("shot"), nullptr);
    // PlayClick takes no volume; the 0.4 comes from the UIClickSound in the scene.
    EXPECT_FLOAT_EQ(playing("shot")->GetVolume(), 0.4f);
    SFXPlayer::SetIsMuted(true);
    EXPECT_TRUE(playing("long")->IsMuted());
    // Started after the mute, so its source must be muted from the beginning.
    UISoundManager::PlaySound(Clip("theme"), 1);
    EXPECT_TRUE(playing("theme")->IsMuted());
}

TEST_F(SFXPlayerTest, StoredMuteStateWinsOverTheDefaultAtTheNextStart) {
    struct Case {
        int stored;  // -1: nothing stored
        bool mutedByDefault;
        bool muted;
    };
    // With nothing stored the default decides; the last two cases store the opposite of the
    // default, and the stored value wins.
    const Case cases[] = {{-1, false, false}, {-1, true, true}, {1, false, true}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored << " default " << c.mutedByDefault);
        // The previous case left its own state in the store, which would hide this case's default.
        Prefs::DeleteAll();
        if (c.stored >= 0) Prefs::SetInt(SFXPlayer::IsMutedKey, c.stored);
        // Each case is a new run of the game over the same preference store.
        std::unique_ptr<TestEngine> run = NewRun();
        run->GetAssets().Write("resources/Velno Settings/SFX.json",
                               std::string(R"({"type": "SFXPlayerSettings", "MutedByDefault": )") +
                                   (c.mutedByDefault ? "true" : "false") + "}");
        VelnoSettings::Initialize();
        SFXPlayer::Initialize();
        EXPECT_EQ(SFXPlayer::IsMuted(), c.muted);
        // The state in force ends up stored even when it came from the default: nothing stored
        // with a default of true leaves 1.
        EXPECT_EQ(Prefs::GetInt(SFXPlayer::IsMutedKey, -1), c.muted ? 1 : 0);
        const int id = SFXPlayer::Play(Clip("shot"));
        ASSERT_NE(SourceOf(id), nullptr);
        EXPECT_EQ(SourceOf(id)->IsMuted(), c.muted);
        ResetKit();
    }
}

TEST_F(SFXPlayerTest, MissingOrDisabledModuleMakesEveryCallAnError) {
    // The missing case has to come first, since the module stays in the assets once it is written.
    for (bool written : {false, true}) {
        SCOPED_TRACE(written ? "disabled" : "missing");
        // Both keep static state, so the second pass would otherwise still see the first one's
        // settings.
        VelnoSettings::ResetForTesting();
        SFXPlayer::ResetForTesting();
        if (written) WriteModule("SFX", R"({"type": "SFXPlayerSettings", "Enabled": false})");
        VelnoSettings::Initialize();
        SFXPlayer::Initialize();
        log.Clear();

        AudioClip* shot = Clip("shot");
        const SFXClip record(shot, {1, 1}, {1, 1});
        EXPECT_EQ(SFXPlayer::Play(shot), -1);
        EXPECT_EQ(SFXPlayer::Play(record), -1);
        EXPECT_EQ(SFXPlayer::Play(shot, {1, 1}, {1, 1}, {}, {}), -1);
        EXPECT_FALSE(SFXPlayer::Stop(0));
        SFXPlayer::StopAll(0);
        EXPECT_FALSE(SFXPlayer::IsPlaying(0));
        EXPECT_FALSE(SFXPlayer::IsMuted());
        SFXPlayer::SetIsMuted(true);
        // The refused SetIsMuted changed nothing. This read logs an error too, the last of the
        // nine expected lines.
        EXPECT_FALSE(SFXPlayer::IsMuted());

        const std::string start =
            "SFX Player is not enabled, please enable it from Velno Kit > Settings > SFX Player "
            "to be able to ";
        auto error = [&](const std::string& what) {
            return KitLine("SFX Player", LogType::Error, start + what + ".");
        };
        // One line per call, in call order. Unlike the music player, IsPlaying reports an error
        // here as well.
        EXPECT_EQ(LinesOf("SFX Player"),
                  (std::vector<std::string>{
                      error("play sound effects"), error("play sound effects"),
                      error("play sound effects"), error("stop sound effects"),
                      error("stop sound effects"), error("check if sound effect is playing"),
                      error("check its mute state"), error("adjust its mute state"),
                      error("check its mute state")}));
        EXPECT_FALSE(Prefs::HasKey(SFXPlayer::IsMutedKey));
        EXPECT_EQ(engine.Get().GetPersistentScene().FindRoot("SFXSources"), nullptr);
        EXPECT_EQ(audio->GetDevice().GetVoiceCount(), 0);
    }
}

}  // namespace
}  // namespace nw::test
