/*
 * Checks which clip plays on the main and overlay tracks as the alarm starts and stops, the level
 * is reloaded and a level is won or lost. The fixture boots a two-scene game into Level1 and adds
 * a LevelMusic entity that survives scene loads. Tests raise the alarm or a progress event, run a
 * frame or more and compare clip names, with an empty string for a silent track.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/LevelAlarm.h"
#include "game/guards/LevelMusic.h"
#include "game/level/GameLevelTypes.h"
#include "kit/audio/VelnoAudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "tests/kit/audio/KitAudioFixture.h"

namespace nw::test {
namespace {

// A level with an alarm, and the music in the kept managers' place: calm "theme" (4 s), alarm
// "long" (2 s), win stinger "jingle" (1 s), lose stinger "shot" (0.5 s).
class LevelMusicTest : public KitAudioFixture {
protected:
    LevelMusicTest() {
        RegisterGameGuardsTypes();
        RegisterGameLevelTypes();
        WriteModule("Music", R"({"type": "MusicPlayerSettings"})");
        WriteModule("Progress",
                    R"({"type": "ProgressManagerSettings", "AutoLoadAtSplash": false})");
        // The list order gives the scene indices: Splash is 0 and Level1 is 1, the number used for
        // Boot and LoadScene.
        engine.WriteBuildList({"Splash", "Level1"});
        engine.WriteScene("Splash", R"({"entities": []})");
        engine.WriteScene("Level1", R"({"entities": [
            {"name": "Alarm", "components": [{"type": "LevelAlarm", "effectSpeed": 0.5}]}]})");
        std::string error;
        EXPECT_TRUE(engine.Get().Boot(1, error)) << error;
        Entity& music = Entity::Create("Music");
        // Without this the music entity would be destroyed by the scene reload in the first test.
        DontDestroyOnLoad(music);
        // The clips are assigned before any frame runs, so they are in place when the component is
        // first updated.
        LevelMusic& m = *music.AddComponent<LevelMusic>();
        m.calmTrack = Clip("theme");
        m.alarmTrack = Clip("long");
        m.winStinger = Clip("jingle");
        m.loseStinger = Clip("shot");
        engine.RunFrames(2);
    }
    // A missing source and a stopped one both give an empty string, so a test need not know
    // whether the track was ever created.
    static std::string Playing(VelnoAudioSource* source) {
        if (!source || !source->GetAudioSource()->IsPlaying()) return "";
        return source->GetAudioSource()->GetClip()->GetName();
    }
    static std::string Main() { return Playing(MusicPlayer::GetMainTrackAudioSource()); }
    static std::string Overlay() { return Playing(MusicPlayer::GetOverlayTrackAudioSource()); }
    static LevelAlarm& Alarm() {
        return *SceneManager::GetActiveScene().Find("Alarm")->GetComponent<LevelAlarm>();
    }
};

TEST_F(LevelMusicTest, TheCalmTrackLoopsAndTheAlarmTrackPlaysWhileTheAlarmSounds) {
    EXPECT_EQ(Main(), "theme");
    RunSeconds(4.5f);  // past the end of one pass: it loops
    EXPECT_EQ(Main(), "theme");

    Alarm().TriggerAlarm();
    engine.RunFrames(1);
    EXPECT_EQ(Main(), "long");
    // Longer than the 2 s alarm clip, so this track has to loop as well.
    RunSeconds(2.5f);
    EXPECT_EQ(Main(), "long");
    Alarm().DisableAlarm();
    engine.RunFrames(1);
    EXPECT_EQ(Main(), "theme");

    // A level left while its alarm sounds starts the next one calm.
    Alarm().TriggerAlarm();
    engine.RunFrames(1);
    ASSERT_EQ(Main(), "long");
    // Loads Level1 afresh without disabling the alarm first. The new scene's alarm has not been
    // triggered, and the surviving music must follow it.
    SceneManager::LoadScene(1);
    engine.RunFrames(2);
    EXPECT_EQ(Main(), "theme");
}

TEST_F(LevelMusicTest, StingersPlayOverTheMainTrackWhichComesBackAfterThem) {
    // The event is raised directly, so no level has to be played to its end.
    ProgressManager::OnLevelCompleted.Invoke();
    engine.RunFrames(1);
    EXPECT_EQ(Overlay(), "jingle");
    EXPECT_EQ(Main(), "theme");  // faded down under the stinger, still running
    // Outlasts the 1 s jingle, leaving the overlay silent.
    RunSeconds(1.2f);
    EXPECT_EQ(Overlay(), "");
    EXPECT_EQ(Main(), "theme");

    ProgressManager::OnLevelFailed.Invoke();
    engine.RunFrames(1);
    EXPECT_EQ(Overlay(), "shot");
}

}  // namespace
}  // namespace nw::test
