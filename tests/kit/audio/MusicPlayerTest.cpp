// The music player over headless audio: the automatic default track and its play points,
// PlayDefault, main-track changes with waited or overlapping fades, overlays holding the
// main track down, stopping by id, the stored mute state, a disabled module, ids counted
// apart from the sound effects, and the run trace.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/audio/MusicPlayer.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "tests/kit/audio/KitAudioFixture.h"

namespace nw::test {
namespace {

// Runs MusicPlayer in a headless engine and checks it through track ids, source volumes, the pool,
// the log and the trace. StartMusic comes first in the tests that share the fixture's engine: it
// writes both settings modules, starts the players, then listens for plays. From there a test
// starts tracks, moves game time on with RunSeconds and compares volumes and the recorded start
// times. The players are static, so tests that need a second run make one with NewRun and call
// ResetKit before that engine goes away.
class MusicPlayerTest : public KitAudioFixture {
protected:
    // Sets up both players; the music module gets the given extra fields.
    void StartMusic(const std::string& fields = "") {
        // The extra fields land right after the type in the same JSON object, so a non-empty
        // string has to begin with a comma. The settings are written before StartPlayers, which
        // would otherwise start without them.
        WriteModule("Music", R"({"type": "MusicPlayerSettings")" + fields + "}");
        WriteModule("SFX", R"({"type": "SFXPlayerSettings"})");
        StartPlayers();
        ASSERT_TRUE(MusicPlayer::IsInitialized());
        // Play hands out an id even while the clip waits for a fade, so the id cannot tell when
        // the audio really began. This listener records that moment.
        audio->GetOnPlay().AddListener([this](AudioSource*, AudioClip* clip) {
            starts.push_back({clip ? clip->GetName() : "", Time::GetTime()});
        });
    }
    // Null once the player no longer holds the id. Tests that look at a source after its track is
    // gone take the pointer beforehand.
    static AudioSource* SourceOf(int id) {
        VelnoAudioSource* source = MusicPlayer::GetSource(id);
        return source ? source->GetAudioSource() : nullptr;
    }
    // -1 keeps "no main track" apart from a main track held at volume 0, which the overlay tests
    // rely on.
    static float MainVolume() {
        VelnoAudioSource* main = MusicPlayer::GetMainTrackAudioSource();
        return main ? main->GetAudioSource()->GetVolume() : -1.0f;
    }
    // Game time at which clip name last started, or -1.
    float StartOf(const std::string& name) const {
        float at = -1;
        // No early exit: the list is in play order, so the latest start of a repeated clip wins.
        for (const auto& [clip, time] : starts) {
            if (clip == name) at = time;
        }
        return at;
    }

    // Clip name and game time in the order the plays happened; a play without a clip is stored
    // under an empty name.
    std::vector<std::pair<std::string, float>> starts;
};

TEST_F(MusicPlayerTest, DefaultTrackStartsOnceAtItsPlayPoint) {
    struct Case {
        int center;
        const char* point;
        int startsAt;  // build index of the scene that starts it; -1 for none
    };
    // Booting five scenes gives build indexes 0 to 4. With centre 3, "After" first holds at scene
    // 4, while "Before" already holds at scene 0. Centre -1 starts the track at scene 0 whichever
    // point is set, -2 turns the automatic start off, and 7 is an index that is not reached.
    const Case cases[] = {
        {3, "AtOrAfter", 3}, {3, "After", 4},      {3, "At", 3},
        {3, "Before", 0},    {3, "BeforeOrAt", 0}, {-1, "At", 0},
        {-1, "After", 0},    {-2, "At", -1},       {7, "At", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.center << " " << c.point);
        // The automatic start happens once in a run, so a case needs an engine of its own to see
        // scene 0 again with its own settings.
        std::unique_ptr<TestEngine> run = NewRun();
        run->GetAssets().Write(
            "resources/Velno Settings/Music.json",
            std::string(R"({"type": "MusicPlayerSettings", "DefaultTrack": {"asset": "audio/theme"},
                "DefaultTrackCenterScene": )") +
                std::to_string(c.center) + R"(, "DefaultTackPlayPointAroundScene": ")" + c.point +
                "\"}");
        // The module must be in the assets by now, because booting loads scene 0 and can already
        // start the track.
        BootWithScenes(*run, {"Splash", "L1", "L2", "L3", "L4"});
        // Scene 0 is checked apart from the loop, which begins with the first scene loaded by
        // hand.
        int startedAt = MusicPlayer::IsPlaying(0) ? 0 : -1;
        for (int scene = 1; scene < 5; ++scene) {
            std::string error;
            ASSERT_TRUE(run->Get().LoadSceneNow(scene, error)) << error;
            run->RunFrames(2);
            // Only the first scene that finds id 0 playing is kept. The track plays on through
            // later loads, which would otherwise overwrite the answer.
            if (startedAt < 0 && MusicPlayer::IsPlaying(0)) startedAt = scene;
        }
        EXPECT_EQ(startedAt, c.startsAt);
        if (c.startsAt >= 0) {
            // Started once, and still the same track after the later scene loads.
            EXPECT_TRUE(MusicPlayer::IsPlayingMain(0));
            // A second automatic start in a later scene would have taken id 1.
            EXPECT_EQ(MusicPlayer::GetSource(1), nullptr);
            EXPECT_EQ(
                MusicPlayer::GetMainTrackAudioSource()->GetAudioSource()->GetClip()->GetName(),
                "theme");
            EXPECT_TRUE(MusicPlayer::GetMainTrackAudioSource()->GetAudioSource()->IsLooping());
        } else {
            // Nothing started, so the manual PlayDefault below still gets the first id, 0.
            EXPECT_EQ(MusicPlayer::GetMainTrackAudioSource(), nullptr);
            // Without an automatic start the default can still be played by hand.
            EXPECT_EQ(MusicPlayer::PlayDefault(), 0);
            EXPECT_TRUE(MusicPlayer::IsPlayingMain(0));
        }
        // Called while run still exists; the engine is destroyed at the end of the loop body.
        ResetKit();
    }
}

TEST_F(MusicPlayerTest, PlayDefaultUsesItsOverridesAndTheVolumeScale) {
    // Centre -2 keeps the track from starting by itself, so the first PlayDefault gets id 0.
    StartMusic(R"(, "DefaultTrack": {"asset": "audio/theme"}, "DefaultTrackCenterScene": -2,
        "DefaultTrackStartVolume": 0.9, "DefaultTrackFadeInDuration": 1, "VolumeScale": 0.8)");
    EXPECT_EQ(MusicPlayer::PlayDefault(0, true, 0.5f), 0);
    EXPECT_FLOAT_EQ(MainVolume(), 0);  // the module's fade-in
    RunSeconds(1.05f);
    // The volume passed in replaces the module's 0.9 and is still scaled: 0.5 * 0.8 = 0.4. The
    // 1.05 seconds reach just past the one-second fade-in.
    EXPECT_FLOAT_EQ(MainVolume(), 0.4f);

    EXPECT_EQ(MusicPlayer::PlayDefault(), 1);
    EXPECT_EQ(MusicPlayer::GetSource(0), nullptr);  // the old track stopped at once
    RunSeconds(1.05f);
    // Without an argument the module's start volume applies: 0.9 * 0.8 = 0.72.
    EXPECT_FLOAT_EQ(MainVolume(), 0.72f);

    // A volume of -1 means "use the module's", while a fade-in of 0 is a real value that overrides
    // the module's one second. The track is therefore at 0.72 in the same frame.
    EXPECT_EQ(MusicPlayer::PlayDefault(0, true, -1, 0), 2);
    EXPECT_FLOAT_EQ(MainVolume(), 0.72f);
}

TEST_F(MusicPlayerTest, PlayDefaultWithoutATrackSaysSo) {
    StartMusic();
    log.Clear();
    EXPECT_EQ(MusicPlayer::PlayDefault(), -1);
    EXPECT_EQ(LinesOf("Music Player"),
              std::vector<std::string>{KitLine(
                  "Music Player", LogType::Info,
                  "There's no default music track, you can assign one by going to Velno Kit > "
                  "Settings > Music Player.")});
    EXPECT_EQ(MusicPlayer::Play(Clip("theme")), 0);  // the failed call used no id
}

TEST_F(MusicPlayerTest, NewMainTrackWaitsForOrOverlapsThePreviousFade) {
    StartMusic();
    // Both passes share one engine and the ids go on counting, so the test uses the returned ids
    // and not fixed numbers.
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waiting" : "overlapping");
        MusicPlayer::StopAll(0);
        // A jingle start left over from the waiting pass would satisfy the "started at once" check
        // of the overlapping pass.
        starts.clear();
        const int a = MusicPlayer::Play(Clip("theme"));
        RunSeconds(0.1f);
        const float t0 = Time::GetTime();
        const int b = MusicPlayer::Play(Clip("jingle"), 1, 0, 2, wait);
        // Taken while the old track is still fading. GetSource returns null for it afterwards, and
        // the test still has to see that this source stopped.
        AudioSource* oldSource = SourceOf(a);
        ASSERT_NE(oldSource, nullptr);
        EXPECT_FALSE(MusicPlayer::IsPlaying(a));  // fading out, no longer current
        EXPECT_TRUE(MusicPlayer::IsPlayingMain(b));
        // When waiting, StartOf gives -1 here because the new track has its id but no audio yet;
        // when overlapping, it has already started.
        EXPECT_EQ(StartOf("jingle") >= 0, !wait);

        RunSeconds(1.0f);
        // Halfway through the two-second fade from 1 the volume is about 0.5; the margin leaves
        // room for frame steps and the shape of the fade.
        EXPECT_NEAR(oldSource->GetVolume(), 0.5f, 0.08f);
        EXPECT_TRUE(oldSource->IsPlaying());
        RunSeconds(1.05f);
        EXPECT_EQ(MusicPlayer::GetSource(a), nullptr);
        EXPECT_FALSE(oldSource->IsPlaying());
        // The margin is one and a half frames of 1/60 second, since a start can only fall on a
        // frame.
        EXPECT_NEAR(StartOf("jingle") - t0, wait ? 2.0f : 0.0f, 1.5f / 60);
        EXPECT_TRUE(SourceOf(b)->IsPlaying());
    }
}

TEST_F(MusicPlayerTest, OverlayHoldsTheMainTrackDownUntilItStops) {
    StartMusic();
    const int main = MusicPlayer::Play(Clip("theme"));
    const float t0 = Time::GetTime();
    // The last argument fades the main track out over one second, and the overlay waits for that
    // by default.
    const int overlay = MusicPlayer::PlayOverlay(Clip("jingle"), 1, 0, 1);
    EXPECT_TRUE(MusicPlayer::IsPlayingMain(main));
    EXPECT_TRUE(MusicPlayer::IsPlayingOverlay(overlay));
    RunSeconds(0.5f);
    EXPECT_NEAR(MainVolume(), 0.5f, 0.08f);
    // Still -1: at half a second the overlay holds its slot but has not begun to sound.
    EXPECT_LT(StartOf("jingle"), 0);
    RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(MainVolume(), 0);
    // The main track is silenced, not stopped, so it keeps its source and runs on under the
    // overlay.
    EXPECT_TRUE(SourceOf(main)->IsPlaying());
    EXPECT_NEAR(StartOf("jingle") - t0, 1.0f, 1.5f / 60);

    MusicPlayer::StopOverlay(0.5f);
    EXPECT_FALSE(MusicPlayer::IsPlaying(overlay));
    EXPECT_NE(MusicPlayer::GetSource(overlay), nullptr);  // held until its fade ends
    RunSeconds(0.45f);
    EXPECT_FLOAT_EQ(MainVolume(), 0);  // comes back once the overlay has faded out
    RunSeconds(0.1f);
    EXPECT_EQ(MusicPlayer::GetSource(overlay), nullptr);
    RunSeconds(0.5f);
    // 1.05 seconds after StopOverlay: the first 0.5 went to the overlay's fade, and the main
    // track's return fits in the remaining 0.55.
    EXPECT_FLOAT_EQ(MainVolume(), 1);
}

TEST_F(MusicPlayerTest, MainTrackStartedUnderAnOverlayStaysSilentUntilTheOverlayEnds) {
    StartMusic();
    MusicPlayer::PlayOverlay(Clip("jingle"));
    // The requested 0.7 is kept as the volume to come back to, while the source itself starts at
    // 0.
    const int main = MusicPlayer::Play(Clip("theme"), 0.7f);
    EXPECT_FLOAT_EQ(MainVolume(), 0);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(MainVolume(), 0);
    // The track runs silently under the overlay; its start is not put off.
    EXPECT_TRUE(SourceOf(main)->IsPlaying());
    MusicPlayer::StopOverlay();
    // Without a fade the overlay slot is empty as soon as the call returns.
    EXPECT_EQ(MusicPlayer::GetOverlayTrackAudioSource(), nullptr);
    RunSeconds(0.55f);
    // The volume returns to the track's own 0.7 and not to full volume.
    EXPECT_FLOAT_EQ(MainVolume(), 0.7f);
}

TEST_F(MusicPlayerTest, TracksThatEndByThemselvesEmptyTheirSlots) {
    StartMusic();
    const int main = MusicPlayer::Play(Clip("theme"));
    // The final false turns looping off, so the overlay can end by itself. The fade of 0 silences
    // the main track within the call.
    const int overlay = MusicPlayer::PlayOverlay(Clip("jingle"), 1, 0, 0, true, false);
    EXPECT_FLOAT_EQ(MainVolume(), 0);
    RunSeconds(1.1f);
    EXPECT_FALSE(MusicPlayer::IsPlaying(overlay));
    EXPECT_EQ(MusicPlayer::GetSource(overlay), nullptr);
    RunSeconds(0.55f);
    // An overlay that runs out brings the main track back just as StopOverlay does.
    EXPECT_FLOAT_EQ(MainVolume(), 1);

    const int once = MusicPlayer::Play(Clip("jingle"), 1, 0, 0, true, false);
    EXPECT_EQ(MusicPlayer::GetSource(main), nullptr);
    RunSeconds(1.1f);
    EXPECT_FALSE(MusicPlayer::IsPlaying(once));
    EXPECT_EQ(MusicPlayer::GetMainTrackAudioSource(), nullptr);
    // Both one-shot tracks and the replaced theme have given their sources back; a unit still
    // taken here would be a leak.
    EXPECT_TRUE(MusicPlayer::GetAudioSourcePool().GetTakenUnits().empty());
}

TEST_F(MusicPlayerTest, StopTrackStopsOnlyCurrentTracks) {
    StartMusic();
    const int a = MusicPlayer::Play(Clip("theme"));
    // No frame runs in this test, so the first track stays at the start of its one-second fade and
    // this one keeps waiting for it.
    const int b = MusicPlayer::Play(Clip("long"), 1, 0, 1, true);
    const int o = MusicPlayer::PlayOverlay(Clip("jingle"));
    log.Clear();
    EXPECT_FALSE(MusicPlayer::StopTrack(a, 0));  // already fading out
    // The refused call leaves the fade alone and the source is still held.
    EXPECT_NE(MusicPlayer::GetSource(a), nullptr);
    EXPECT_TRUE(MusicPlayer::StopTrack(o, 0));
    EXPECT_EQ(MusicPlayer::GetOverlayTrackAudioSource(), nullptr);
    // A track can be stopped while it is still waiting to start.
    EXPECT_TRUE(MusicPlayer::StopTrack(b, 0));
    EXPECT_FALSE(MusicPlayer::IsPlaying(b));

    // Both slots are empty now, so these six calls log one line apiece. The first expected line
    // comes from the refused StopTrack above.
    MusicPlayer::Stop();
    MusicPlayer::StopOverlay();
    MusicPlayer::FadeOutVolume(1);
    MusicPlayer::FadeInVolume(1);
    MusicPlayer::FadeOutVolumeOverlay(1);
    MusicPlayer::FadeInVolumeOverlay(1);
    auto verbose = [](const std::string& msg) {
        return KitLine("Music Player", LogType::Verbose, msg);
    };
    EXPECT_EQ(LinesOf("Music Player"),
              (std::vector<std::string>{
                  verbose("The track you're trying to stop isn't playing."),
                  verbose("There's no playing main track to stop."),
                  verbose("There's no overlay playing track to stop."),
                  verbose("There's no main track playing to fade out its volume."),
                  verbose("There's no main track playing to fade in its volume."),
                  verbose("There's no overlay track playing to fade out its volume."),
                  verbose("There's no overlay track playing to fade in its volume.")}));

    // StopAll reaches the track that is still fading out.
    MusicPlayer::StopAll(0);
    EXPECT_EQ(MusicPlayer::GetSource(a), nullptr);
    EXPECT_TRUE(MusicPlayer::GetAudioSourcePool().GetTakenUnits().empty());
}

TEST_F(MusicPlayerTest, MuteIsStoredAppliedToEverySourceAndReadAtTheNextStart) {
    StartMusic(R"(, "MutedByDefault": true)");
    EXPECT_TRUE(MusicPlayer::IsMuted());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt(MusicPlayer::IsMutedKey, -1), 1);
    EXPECT_FALSE(SFXPlayer::IsMuted());  // the two players keep separate states
    MusicPlayer::Play(Clip("theme"));
    MusicPlayer::PlayOverlay(Clip("jingle"));  // grows the pool: muted as well
    for (const Ref<VelnoAudioSource>& unit : MusicPlayer::GetAudioSourcePool().GetAllPoolUnits()) {
        EXPECT_TRUE(unit->GetAudioSource()->IsMuted());
    }
    MusicPlayer::SetIsMuted(false);
    EXPECT_EQ(Prefs::GetInt(MusicPlayer::IsMutedKey, -1), 0);
    for (const Ref<VelnoAudioSource>& unit : MusicPlayer::GetAudioSourcePool().GetAllPoolUnits()) {
        EXPECT_FALSE(unit->GetAudioSource()->IsMuted());
    }
    // Leaves 1 in the preference store for the next run to find.
    MusicPlayer::SetIsMuted(true);

    // The new run shares the preferences, and its module says unmuted. The stored 1 has to win.
    std::unique_ptr<TestEngine> run = NewRun();
    run->GetAssets().Write("resources/Velno Settings/Music.json",
                           R"({"type": "MusicPlayerSettings", "MutedByDefault": false})");
    VelnoSettings::Initialize();
    MusicPlayer::Initialize();
    EXPECT_TRUE(MusicPlayer::IsMuted());
    const int id = MusicPlayer::Play(Clip("theme"));
    EXPECT_TRUE(SourceOf(id)->IsMuted());
    ResetKit();
}

TEST_F(MusicPlayerTest, DisabledPlayerLogsEveryCallAndDoesNothing) {
    // A default track is configured so that the silence below comes from Enabled being false and
    // not from having nothing to play.
    WriteModule("Music", R"({"type": "MusicPlayerSettings", "Enabled": false,
        "DefaultTrack": {"asset": "audio/theme"}})");
    VelnoSettings::Initialize();
    MusicPlayer::Initialize();
    log.Clear();
    AudioClip* theme = Clip("theme");
    EXPECT_EQ(MusicPlayer::Play(theme), -1);
    EXPECT_EQ(MusicPlayer::PlayDefault(), -1);
    EXPECT_EQ(MusicPlayer::PlayOverlay(theme), -1);
    MusicPlayer::Stop();
    MusicPlayer::StopOverlay();
    EXPECT_FALSE(MusicPlayer::StopTrack(0, 0));
    MusicPlayer::StopAll(0);
    MusicPlayer::FadeOutVolume(1);
    MusicPlayer::FadeInVolume(1);
    MusicPlayer::FadeOutVolumeOverlay(1);
    MusicPlayer::FadeInVolumeOverlay(1);
    EXPECT_FALSE(MusicPlayer::IsPlaying(0));  // these three log nothing
    EXPECT_FALSE(MusicPlayer::IsPlayingMain(0));
    EXPECT_FALSE(MusicPlayer::IsPlayingOverlay(0));
    const std::string refused = KitLine(
        "Music Player", LogType::Error,
        "Music Player is not enabled, please enable it from Velno Kit > Settings > Music Player "
        "to be able to play sound effects.");
    // Eleven lines: three plays, four stops and four volume fades.
    EXPECT_EQ(LinesOf("Music Player"), std::vector<std::string>(11, refused));

    log.Clear();
    EXPECT_FALSE(MusicPlayer::IsMuted());
    MusicPlayer::SetIsMuted(true);
    const std::string start =
        "Music Player is not enabled, please enable it from Velno Kit > Settings > Music Player "
        "to be able to ";
    EXPECT_EQ(LinesOf("Music Player"),
              (std::vector<std::string>{
                  KitLine("Music Player", LogType::Error, start + "check its mute state."),
                  KitLine("Music Player", LogType::Error, start + "adjust its mute state.")}));
    // The refused SetIsMuted must not reach the store, or it would decide the state once the
    // player is enabled.
    EXPECT_FALSE(Prefs::HasKey(MusicPlayer::IsMutedKey));
    EXPECT_EQ(engine.Get().GetPersistentScene().FindRoot("MusicSources"), nullptr);

    // Nor does the default track start by itself.
    engine.LoadScene(R"({"entities": []})");
    EXPECT_EQ(audio->GetDevice().GetVoiceCount(), 0);
}

TEST_F(MusicPlayerTest, SoundEffectsAndMusicCountTheirIdsApart) {
    StartMusic();
    EXPECT_EQ(SFXPlayer::Play(Clip("shot")), 0);
    EXPECT_EQ(MusicPlayer::Play(Clip("theme")), 0);
    EXPECT_EQ(SFXPlayer::Play(Clip("shot")), 1);
    EXPECT_EQ(MusicPlayer::PlayOverlay(Clip("jingle")), 1);
    // Main and overlay tracks share one counter: the overlay took 1, so this main track gets 2.
    EXPECT_EQ(MusicPlayer::Play(Clip("long")), 2);
    EXPECT_NE(MusicPlayer::GetSource(2), SFXPlayer::GetSource(1));
}

TEST_F(MusicPlayerTest, TraceShowsEachStartStopAndFade) {
    StartMusic();
    OpenTrace();
    MusicPlayer::Play(Clip("theme"));
    MusicPlayer::PlayOverlay(Clip("jingle"), 1, 0, 1);
    MusicPlayer::StopOverlay(0.5f);
    MusicPlayer::Stop(0);
    auto line = [](const char* track, const char* action) {
        return Trace::Format("music", {{"track", track}, {"action", action}});
    };
    // Four calls give six lines, because starting and stopping the overlay also fades the main
    // track. No frame runs, so actions are traced when they are asked for, not when their fades
    // end.
    EXPECT_EQ(ReadTrace(), (std::vector<std::string>{
                               line("theme", "play"), line("theme", "fade_out"),
                               line("jingle", "play_overlay"), line("jingle", "stop_overlay"),
                               line("theme", "fade_in"), line("theme", "stop")}));
}

}  // namespace
}  // namespace nw::test
