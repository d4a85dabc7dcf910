// The engine-level audio model over the headless device: clips loaded as assets, sources
// driven by game time, one-shots, the listener, and what reaches the device.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/WavFileWriter.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TestEngine.h"

namespace nw {
namespace {

// Sample rate of the test clips. It turns seconds into sample counts in WriteClip and is the
// frequency expected of a loaded clip.
constexpr int kRate = 22050;

// Frames of the test engine (1/60 s each) covering seconds.
int Frames(float seconds) {
    // Rounds to the nearest frame, so 0.5 s gives 30 and 0.25 s gives 15, whichever side of the
    // whole number the float product falls on.
    return static_cast<int>(std::lround(seconds * 60.0f));
}

// Runs a whole test engine with a headless device behind its audio subsystem. Tests act on sources
// and read the result from the device, so they check what would be heard as well as what the
// source says of itself.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<HeadlessAudioDevice>();
        // The pointer is taken before the device is moved away, since owned cannot be relied on
        // afterwards.
        device = owned.get();
        audio = &InstallAudio(engine.Get(), std::move(owned));
        // Both files must be on disk before they are loaded below. The short clip serves tests
        // that wait for the end, the long one tests that need a sound still playing.
        WriteClip("audio/shot", 0.5f);
        WriteClip("audio/long", 2.0f);
        // Resource paths are relative to the resources folder and have no extension.
        shot = Resources::Get().Load<AudioClip>("audio/shot");
        longClip = Resources::Get().Load<AudioClip>("audio/long");
        // A fatal failure in SetUp keeps the test body from running, so the tests use both clips
        // without checking them.
        ASSERT_NE(shot, nullptr) << Resources::Get().GetLastError();
        ASSERT_NE(longClip, nullptr);
    }

    // Writes a silent mono WAV of the given length under assets/resources.
    void WriteClip(const std::string& path, float seconds) {
        std::filesystem::path file =
            std::filesystem::path(engine.GetAssets().GetPath()) / "resources" / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        // At 22050 Hz, half a second is 11025 samples. One channel means samples and frames are
        // the same count.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate), 0);
        WavFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file.string(), 1, kRate, &error)) << error;
        writer.Write(samples.data(), samples.size());
        // The file is closed here, before anything loads it, and a failed close fails the test.
        ASSERT_TRUE(writer.Close());
    }

    // A source on a fresh entity holding clip, not playing on awake.
    AudioSource* MakeSource(AudioClip* clip, const std::string& name = "Speaker") {
        Entity& e = Entity::Create(name);
        auto* source = e.AddComponent<AudioSource>();
        // Turned off before the clip is set, because a source plays on awake unless told
        // otherwise. The source is then silent until a test calls Play.
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
        return source;
    }

    // Declared before the engine, so it also catches what the engine logs while being built, and
    // outlives it.
    test::LogCapture log;
    test::TestEngine engine;
    // A plain pointer that does not own the device: ownership went to InstallAudio.
    HeadlessAudioDevice* device = nullptr;
    AudioSubsystem* audio = nullptr;
    AudioClip* shot = nullptr;
    AudioClip* longClip = nullptr;
};

TEST_F(AudioSourceTest, WavFilesLoadAsNamedClipsAndBrokenOnesAreReported) {
    EXPECT_EQ(shot->GetName(), "shot");
    EXPECT_EQ(shot->GetPath(), "audio/shot");
    EXPECT_EQ(shot->GetTypeName(), "AudioClip");
    EXPECT_FLOAT_EQ(shot->GetLength(), 0.5f);
    EXPECT_EQ(shot->GetChannels(), 1);
    EXPECT_EQ(shot->GetFrequency(), kRate);
    // Loading the same path again gives the same object, not a second copy.
    EXPECT_EQ(Resources::Get().Load("audio/shot"), shot);

    // The explicit length is needed because the text holds zero bytes, at the first of which the
    // string would otherwise end. The result is a 12-byte RIFF header with no chunks after it.
    engine.GetAssets().Write("resources/audio/broken.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    EXPECT_EQ(Resources::Get().Load("audio/broken"), nullptr);
    EXPECT_NE(Resources::Get().GetLastError().find("broken.wav"), std::string::npos)
        << Resources::Get().GetLastError();
}

TEST_F(AudioSourceTest, LevelDataSetsTheSourceAndPlayOnAwakeStartsIt) {
    engine.LoadScene(R"({"entities": [
      {"name": "Radio", "position": [4, 0, 0], "components": [{"type": "AudioSource",
        "clip": {"asset": "audio/shot"}, "volume": 0.25, "pitch": 1.5, "loop": true,
        "mute": true, "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": {"asset": "audio/shot"},
        "playOnAwake": false}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* radio = scene.FindRoot("Radio")->GetComponent<AudioSource>();
    auto* quiet = scene.FindRoot("Quiet")->GetComponent<AudioSource>();
    // The level's asset reference resolves to the clip already loaded in SetUp. It is an ASSERT so
    // that later checks are not made on a source with the wrong clip.
    ASSERT_EQ(radio->GetClip(), shot);
    EXPECT_TRUE(radio->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying());
    // The level values are checked on the device's voice, which shows that starting on awake
    // passed them on. Radio leaves out playOnAwake and still starts, so the default is on.
    AudioVoiceHandle v = radio->GetVoice();
    EXPECT_FLOAT_EQ(device->GetVolume(v), 0.25f);
    EXPECT_FLOAT_EQ(device->GetPitch(v), 1.5f);
    EXPECT_TRUE(device->IsLooping(v));
    EXPECT_TRUE(device->IsMuted(v));
    EXPECT_TRUE(device->IsSpatial(v));
    EXPECT_EQ(device->GetPosition(v), Vector3(4, 0, 0));

    // Operations are reachable by name, as persistent calls and delayed calls use them.
    const TypeInfo* type = TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    // Quiet has not played so far, so this call by name is what starts it. The operation takes the
    // component and a value, which is empty here.
    type->FindOp("Play")->call(*quiet, Value());
    EXPECT_TRUE(quiet->IsPlaying());
    type->FindOp("Stop")->call(*radio, Value());
    EXPECT_FALSE(radio->IsPlaying());
}

TEST_F(AudioSourceTest, BadLevelValuesAreReportedAndReplaced) {
    // The two distances are each usable alone but contradict each other, so they are judged as a
    // pair and both are replaced, by 1 and 500. Volume and pitch are each checked alone.
    engine.LoadScene(R"({"entities": [
      {"name": "Bad", "components": [{"type": "AudioSource", "playOnAwake": false,
        "volume": 3, "pitch": -1, "minDistance": 5, "maxDistance": 1}]}
    ]})");
    auto* source = engine.Get().GetActiveScene().FindRoot("Bad")->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetMinDistance(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetMaxDistance(), 500.0f);
    EXPECT_TRUE(log.Contains("AudioSource on \"Bad\": volume 3 is outside 0..1"));
    EXPECT_TRUE(log.Contains("AudioSource on \"Bad\": pitch -1 must be above 0"));
    EXPECT_TRUE(log.Contains("AudioSource on \"Bad\": minDistance 5 and maxDistance 1"));
}

TEST_F(AudioSourceTest, AClipReferenceThatIsNoClipIsALoadError) {
    // This asset exists but describes an entity. The first load below fails on its type, while the
    // second fails because nothing has that path.
    engine.GetAssets().Write("resources/audio/notes.json", R"({"entity": {"name": "N"}})");
    std::string error;
    EXPECT_FALSE(engine.Get().LoadSceneFromText(
        R"({"entities": [{"name": "X", "components": [
            {"type": "AudioSource", "clip": {"asset": "audio/notes"}}]}]})",
        "bad", error));
    EXPECT_NE(error.find("expected a AudioClip"), std::string::npos) << error;
    EXPECT_FALSE(engine.Get().LoadSceneFromText(
        R"({"entities": [{"name": "X", "components": [
            {"type": "AudioSource", "clip": {"asset": "audio/missing"}}]}]})",
        "bad", error));
    EXPECT_NE(error.find("audio/missing"), std::string::npos) << error;
}

// A 0.5 s clip lasts 0.5 / pitch seconds of game time, which gives the durations in the table.
TEST_F(AudioSourceTest, ANonLoopingSourceStopsWhenItsClipEndsInGameTime) {
    struct Case {
        float pitch;
        float duration;
    };
    for (Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        AudioSource* source = MakeSource(shot);
        source->SetPitch(c.pitch);
        source->Play();
        // Stops one frame short of the end. At pitch 2 that is 14 of 15 frames, so the clip time
        // is 14 / 60 * 2, about 0.467 s.
        engine.RunFrames(Frames(c.duration) - 1);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->GetTime(), (Frames(c.duration) - 1) / 60.0f * c.pitch, 1e-4f);
        // One frame reaches the end and one is spare, so rounding in the summed frame times cannot
        // leave the source just short of it.
        engine.RunFrames(2);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
        Destroy(&source->GetEntity());
    }
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingUntilLoopIsTurnedOff) {
    AudioSource* source = MakeSource(shot);
    source->SetLoop(true);
    source->Play();
    // Four passes of 0.5 s take 2 s, which leaves the fifth at 0.1 s.
    engine.RunSeconds(2.1f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.1f, 1e-3f);
    source->SetLoop(false);
    // From 0.1 s this reaches 0.55 s, just past the end of the pass that was running when the loop
    // was turned off.
    engine.RunSeconds(0.45f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheDeviceBeforeAndDuringPlayback) {
    AudioSource* source = MakeSource(shot);
    source->SetVolume(0.5f);
    source->SetMute(true);
    source->Play();
    // Volume and mute were set before Play, so finding them on this voice shows that Play applies
    // settings made earlier. The setters below must then reach the same voice while it plays.
    AudioVoiceHandle v = source->GetVoice();
    EXPECT_FLOAT_EQ(device->GetVolume(v), 0.5f);
    EXPECT_TRUE(device->IsMuted(v));

    source->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(device->GetVolume(v), 1.0f);
    source->SetVolume(0.3f);
    source->SetMute(false);
    source->SetPitch(0.0f);  // refused
    source->SetDistanceRange(3.0f, 30.0f);
    // The device knows only spatial or not, so the blend is turned into a yes or no: 0.4 counts as
    // flat and 0.6 as spatial.
    source->SetSpatialBlend(0.4f);
    EXPECT_FLOAT_EQ(device->GetVolume(v), 0.3f);
    EXPECT_FALSE(device->IsMuted(v));
    EXPECT_FLOAT_EQ(device->GetPitch(v), 1.0f);
    EXPECT_FALSE(device->IsSpatial(v));
    EXPECT_TRUE(log.Contains("pitch 0 must be above 0"));
    source->SetSpatialBlend(0.6f);
    EXPECT_TRUE(device->IsSpatial(v));

    // A muted source still ends on time.
    source->SetMute(true);
    // The refused pitch left the source at 1, so the clip still takes 30 frames. One more is run
    // as a margin.
    engine.RunFrames(Frames(0.5f) + 1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndFreesTheVoice) {
    AudioSource* source = MakeSource(shot);
    source->Play();
    AudioVoiceHandle first = source->GetVoice();
    source->SetClip(longClip);
    // The old handle goes stale as soon as the clip changes, with no frame in between.
    EXPECT_FALSE(device->IsValid(first));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Compares pointers: the voice plays the clip's own data object, not another one with equal
    // samples.
    EXPECT_EQ(device->GetClip(source->GetVoice()), longClip->GetData());
    source->SetClip(nullptr);
    EXPECT_EQ(device->GetVoiceCount(), 0);
    source->Play();  // no clip: nothing, quietly
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedWaitsInGameTimeAndPauseHoldsTheWait) {
    std::vector<float> starts;
    // The listener notes the game time of each real start, so a delayed play counts when it begins
    // and not when it is asked for.
    audio->GetOnPlay().AddListener(
        [&](AudioSource*, AudioClip*) { starts.push_back(Time::GetTime()); });
    AudioSource* source = MakeSource(shot);
    source->PlayDelayed(0.5f);
    // The source counts as playing while it waits, although its voice on the device has not
    // started.
    EXPECT_TRUE(source->IsPlaying());
    engine.RunFrames(Frames(0.5f) - 1);
    EXPECT_FALSE(device->IsPlaying(source->GetVoice()));
    EXPECT_TRUE(starts.empty());
    // The 30th frame ends the wait. The voice starts in that frame but does not advance in it, so
    // the time below is still exactly 0.
    engine.RunFrames(1);
    EXPECT_TRUE(device->IsPlaying(source->GetVoice()));
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
    EXPECT_EQ(starts.size(), 1u);
    engine.RunFrames(Frames(0.5f) + 1);
    EXPECT_FALSE(source->IsPlaying());

    // Paused while waiting: the wait does not run down.
    source->PlayDelayed(0.2f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Five times as long as the 0.2 s wait, so a delay that kept running would have started the
    // clip.
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(device->IsPlaying(source->GetVoice()));
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // The full 12 frames are still needed after the pause, since none of the wait had passed
    // before it.
    engine.RunFrames(Frames(0.2f));
    EXPECT_TRUE(device->IsPlaying(source->GetVoice()));

    // Stop cancels a pending start.
    source->PlayDelayed(0.1f);
    source->Stop();
    engine.RunSeconds(0.3f);
    EXPECT_FALSE(source->IsPlaying());
    // Counts the two delayed starts that happened. The one that Stop cancelled raises no event.
    EXPECT_EQ(starts.size(), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndSetTimeMovesIt) {
    int plays = 0;
    audio->GetOnPlay().AddListener([&](AudioSource*, AudioClip*) { ++plays; });
    AudioSource* source = MakeSource(longClip);
    source->Play();
    engine.RunFrames(Frames(0.5f));
    source->Pause();
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.5f, 1e-4f);
    // Play on a paused source goes on from where it was and raises no event, hence the count of 1
    // below.
    source->Play();  // resumes: no new sound
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(plays, 1);
    // Moves a playing source to 0.1 s before the end of its 2 s clip, so 7 frames are enough to
    // finish it.
    source->SetTime(1.9f);
    engine.RunFrames(Frames(0.1f) + 1);
    EXPECT_FALSE(source->IsPlaying());

    // A stopped source starts from a time set before Play.
    source->SetTime(1.5f);
    source->Play();
    EXPECT_NEAR(source->GetTime(), 1.5f, 1e-4f);
    source->Play();  // playing: restarts
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
    // The three starts are the first Play, the one from 1.5 s and the restart while playing.
    EXPECT_EQ(plays, 3);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSource) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> act;
        // Disabling or deactivating stops the voice but keeps it for a later Play. Destroying
        // gives it back to the device.
        bool freesVoice;
    };
    const Case cases[] = {
        {"disable component", [](AudioSource& s) { s.SetEnabled(false); }, false},
        {"deactivate entity", [](AudioSource& s) { s.GetEntity().SetActive(false); }, false},
        {"destroy component", [](AudioSource& s) { Destroy(&s); }, true},
        {"destroy entity", [](AudioSource& s) { Destroy(&s.GetEntity()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(longClip, c.name);
        source->Play();
        // Adds a second voice, so the counts below also show that one-shots are freed in each
        // case, even where the source keeps its own voice.
        source->PlayOneShot(shot);
        AudioVoiceHandle v = source->GetVoice();
        c.act(*source);
        // Gives Destroy a frame to take effect before the device is checked.
        engine.RunFrames(1);
        EXPECT_FALSE(device->IsPlaying(v));
        EXPECT_EQ(device->IsValid(v), !c.freesVoice);
        EXPECT_EQ(device->GetVoiceCount(), c.freesVoice ? 0 : 1);
        // Sources that kept their voice are removed here, so that the next case's voice count
        // starts from zero.
        if (!c.freesVoice) Destroy(&source->GetEntity());
        engine.RunFrames(1);
    }
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayAndPlaysOnAwakeWhenEnabledAgain) {
    AudioSource* source = MakeSource(shot);
    source->SetPlayOnAwake(true);
    source->SetEnabled(false);
    // Refused with a log line. It is not remembered as a request: what starts the sound later is
    // play on awake, when the source is enabled.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(
        log.Contains("AudioSource on \"Speaker\": cannot play while the source is "
                     "disabled or its entity inactive"));
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapShareSettingsAndAreFreedWhenDone) {
    std::vector<std::string> played;
    audio->GetOnPlay().AddListener(
        [&](AudioSource*, AudioClip* clip) { played.push_back(clip->GetName()); });
    AudioSource* source = MakeSource(longClip);
    source->SetVolume(0.8f);
    source->SetPitch(2.0f);
    // The scale multiplies the source's volume: 0.8 * 0.5 gives 0.4 for this one-shot. The next
    // call leaves the scale out and gets the full 0.8.
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot);
    EXPECT_FALSE(source->IsPlaying());  // one-shots are not the source's clip
    // Holds a copy of the handles, so they can still be used after the source's own list changes.
    std::vector<AudioVoiceHandle> shots = source->GetOneShotVoices();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(device->GetVoiceCount(), 2);
    // Set after both one-shots have started, so finding them muted shows that a change reaches
    // voices already playing.
    source->SetMute(true);
    for (AudioVoiceHandle v : shots) {
        EXPECT_TRUE(device->IsMuted(v));
        EXPECT_FLOAT_EQ(device->GetPitch(v), 2.0f);
    }
    EXPECT_FLOAT_EQ(device->GetVolume(shots[0]), 0.4f);
    EXPECT_FLOAT_EQ(device->GetVolume(shots[1]), 0.8f);
    EXPECT_EQ(played, (std::vector<std::string>{"shot", "shot"}));

    engine.RunFrames(Frames(0.25f) + 1);  // pitch 2 ends them in 0.25 s
    EXPECT_TRUE(source->GetOneShotVoices().empty());
    EXPECT_EQ(device->GetVoiceCount(), 0);

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot needs a clip"));
    source->Play();
    source->PlayOneShot(shot);
    source->Stop();
    EXPECT_TRUE(source->GetOneShotVoices().empty());
    // Stop ends the one-shots and frees their voices, but the source keeps the voice of its own
    // clip, which is the one left.
    EXPECT_EQ(device->GetVoiceCount(), 1);
}

TEST_F(AudioSourceTest, ListenerAndSpatialSourcesFollowTheirEntities) {
    Entity& head = Entity::Create("Head");
    head.AddComponent<AudioListener>();
    head.GetTransform().SetPosition({1, 2, 3});
    // A turn of 90 degrees about the y axis takes forward from +z to +x, which is what the x check
    // below looks for.
    head.GetTransform().SetEulerAngles({0, 90, 0});
    AudioSource* source = MakeSource(longClip);
    source->SetSpatialBlend(1.0f);
    source->Play();
    // Moved after Play, so the position on the device must come from the update in the next frame
    // and not from the start of the voice.
    source->GetTransform().SetPosition({5, 0, -2});
    engine.RunFrames(1);
    EXPECT_EQ(device->GetListenerPosition(), Vector3(1, 2, 3));
    Vector3 forward = device->GetListenerRotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_EQ(device->GetPosition(source->GetVoice()), Vector3(5, 0, -2));
    EXPECT_EQ(audio->GetListener(), head.GetComponent<AudioListener>());

    Entity& other = Entity::Create("Other Head");
    // Having two active listeners is allowed but logged.
    other.AddComponent<AudioListener>();
    EXPECT_TRUE(log.Contains("another listener is already active"));
    // With the first listener inactive, the second takes over within a frame without being added
    // again.
    head.SetActive(false);
    other.GetTransform().SetPosition({9, 9, 9});
    engine.RunFrames(1);
    EXPECT_EQ(device->GetListenerPosition(), Vector3(9, 9, 9));
}

// Uses a plain TEST because the fixture would install the audio subsystem, and this case needs an
// engine without one.
TEST(AudioWithoutSubsystem, SourcesWarnInsteadOfPlaying) {
    test::LogCapture log;
    test::TestEngine engine;
    // Called directly, since InstallAudio is not used here and AddComponent below needs an audio
    // type.
    RegisterAudioTypes();
    // One mono channel at 100 Hz is a format FromSamples accepts, so its result can be
    // dereferenced at once. The 100 samples last one second.
    auto data = std::make_shared<const AudioClipData>(
        *AudioClipData::FromSamples(std::vector<std::int16_t>(100), 1, 100, "beep"));
    AudioClip clip(data, "beep");
    Entity& e = Entity::Create("Lonely");
    auto* source = e.AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("no audio subsystem is installed"));
    // The source is updated for two frames with no subsystem present, to show that its per-frame
    // work copes with that as well as Play does.
    engine.RunFrames(2);
}

}  // namespace
}  // namespace nw
