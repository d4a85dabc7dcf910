// Playback rules every audio device must follow. The OpenAL device runs here with a WAV
// capture, whose mixing follows Update's dt, so both devices are held to the same timing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/OpenALAudioDevice.h"
#include "platform/base/Log.h"
#include "tests/platform/audio/AudioTestFiles.h"

namespace nw {
namespace {

// The step given to each Update. Durations in these tests are multiples of it, so 2.3 s is exactly
// 115 steps.
constexpr float kFrame = 0.02f;
// AL reports offsets in whole mixer frames; headless is exact.
constexpr float kTimeTolerance = 0.005f;

// One device to run the whole suite against. A null result from make means the device could not be
// opened, with the reason in the string.
struct DeviceKind {
    const char* name;
    std::function<std::unique_ptr<AudioDevice>(const test::ScratchFolder&, std::string*)> make;
};

// googletest finds this by argument-dependent lookup and prints the name for a parameter, instead
// of its raw bytes.
void PrintTo(const DeviceKind& kind, std::ostream* out) {
    *out << kind.name;
}

const DeviceKind kDevices[] = {
    {"Headless",
     [](const test::ScratchFolder&, std::string*) -> std::unique_ptr<AudioDevice> {
         return std::make_unique<HeadlessAudioDevice>();
     }},
    {"OpenALCapture",
     [](const test::ScratchFolder& folder, std::string* error) {
         AudioOutputOptions options;
         // The capture goes into the fixture's folder, so each test has its own file.
         options.waveFilePath = folder.File("capture.wav");
         return OpenALAudioDevice::Create(options, error);
     }},
};

class AudioDeviceTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    void SetUp() override {
        // Turned on again in TearDown, which googletest also runs when SetUp skips the test.
        Log::SetConsoleEnabled(false);
        std::string error;
        device = GetParam().make(folder, &error);
        // A machine where OpenAL cannot open skips these tests instead of failing them. The skip
        // also returns from SetUp, so no test body sees a null device.
        if (!device) GTEST_SKIP() << "no OpenAL device: " << error;
        // The tests count on this clip being one second long: times past 1.0 wrap or end the
        // voice.
        clip = test::MakeTone(1.0f);
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Advances the device by whole frames covering seconds.
    void Run(float seconds) {
        // Rounds, because the float quotient can land just under a whole number and truncation
        // would then lose a frame.
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) device->Update(kFrame);
    }

    // Declared before the device so that it is destroyed after it: the device may still be using
    // the capture file in this folder.
    test::ScratchFolder folder;
    std::unique_ptr<AudioDevice> device;
    std::shared_ptr<const AudioClipData> clip;
};

// Pitch scales how fast clip time passes. At pitch 2 the voice lasts 0.5 s: after 0.4 s its time
// is 0.8, and 0.2 s later it has ended and gone back to 0. At pitch 0.5 it lasts 2 s.
TEST_P(AudioDeviceTest, VoiceEndsAfterLengthOverPitch) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        AudioVoiceHandle voice = device->CreateVoice(clip);
        device->SetPitch(voice, pitch);
        device->Play(voice);
        float duration = clip->GetLength() / pitch;
        Run(duration - 0.1f);
        EXPECT_TRUE(device->IsPlaying(voice));
        EXPECT_NEAR(device->GetTime(voice), (duration - 0.1f) * pitch, kTimeTolerance);
        Run(0.2f);
        EXPECT_FALSE(device->IsPlaying(voice));
        EXPECT_FALSE(device->IsPaused(voice));
        EXPECT_FLOAT_EQ(device->GetTime(voice), 0.0f);
        device->DestroyVoice(voice);
    }
}

TEST_P(AudioDeviceTest, LoopingVoiceWrapsAndKeepsPlaying) {
    AudioVoiceHandle voice = device->CreateVoice(clip);
    device->SetLoop(voice, true);
    device->Play(voice);
    // Two full passes take 2 s, leaving 0.3 s in the third.
    Run(2.3f);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_NEAR(device->GetTime(voice), 0.3f, kTimeTolerance);
    // Turning the loop off lets the current pass finish.
    device->SetLoop(voice, false);
    // Starting at 0.3, this goes 0.1 s past the end of the clip, enough to end the pass without
    // another one following.
    Run(0.8f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(AudioDeviceTest, PauseHoldsTimeAndPlayResumes) {
    AudioVoiceHandle voice = device->CreateVoice(clip);
    device->Play(voice);
    Run(0.4f);
    device->Pause(voice);
    // Longer than the whole clip, so a voice that kept running would have ended.
    Run(2.0f);
    EXPECT_TRUE(device->IsPaused(voice));
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_NEAR(device->GetTime(voice), 0.4f, kTimeTolerance);
    device->Play(voice);
    Run(0.5f);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_NEAR(device->GetTime(voice), 0.9f, kTimeTolerance);
    // Goes from 0.9 to 1.1, past the end, which shows that the resumed voice still ends on its
    // clip's length.
    Run(0.2f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(AudioDeviceTest, StopRewindsAndPlayRestarts) {
    AudioVoiceHandle voice = device->CreateVoice(clip);
    device->Play(voice);
    Run(0.5f);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_FLOAT_EQ(device->GetTime(voice), 0.0f);
    // Pausing a stopped voice does nothing.
    device->Pause(voice);
    EXPECT_FALSE(device->IsPaused(voice));
    device->Play(voice);
    Run(0.3f);
    EXPECT_NEAR(device->GetTime(voice), 0.3f, kTimeTolerance);
    // Play on a playing voice starts it again from the beginning.
    device->Play(voice);
    Run(0.2f);
    EXPECT_NEAR(device->GetTime(voice), 0.2f, kTimeTolerance);
}

TEST_P(AudioDeviceTest, SetTimeChoosesWhereAStoppedVoiceStarts) {
    AudioVoiceHandle voice = device->CreateVoice(clip);
    // Play starts from this offset instead of 0. The voice reaches 0.8 after 0.2 s and ends within
    // the following 0.3 s.
    device->SetTime(voice, 0.6f);
    EXPECT_NEAR(device->GetTime(voice), 0.6f, kTimeTolerance);
    device->Play(voice);
    Run(0.2f);
    EXPECT_NEAR(device->GetTime(voice), 0.8f, kTimeTolerance);
    Run(0.3f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(AudioDeviceTest, StaleHandleDoesNotReachTheVoiceInItsSlot) {
    AudioVoiceHandle old = device->CreateVoice(clip);
    device->DestroyVoice(old);
    AudioVoiceHandle fresh = device->CreateVoice(clip);
    // The rest proves something only if the new voice took over the freed slot, so the index must
    // match while the old handle is still told apart.
    ASSERT_EQ(fresh.index, old.index);
    EXPECT_FALSE(device->IsValid(old));
    EXPECT_TRUE(device->IsValid(fresh));

    // Called before the new voice has started, so a call reaching the wrong voice would show as
    // playing. Stop, volume and destroy are then tried on the old handle while the new voice
    // plays.
    device->Play(old);
    EXPECT_FALSE(device->IsPlaying(fresh));
    device->Play(fresh);
    device->Stop(old);
    device->SetVolume(old, 0.1f);
    device->DestroyVoice(old);
    EXPECT_TRUE(device->IsPlaying(fresh));
    EXPECT_FLOAT_EQ(device->GetVolume(fresh), 1.0f);
    EXPECT_FALSE(device->IsPlaying(old));
    EXPECT_EQ(device->GetClip(old), nullptr);
    EXPECT_EQ(device->GetVoiceCount(), 1);
    EXPECT_FALSE(device->IsValid(AudioVoiceHandle{}));
    // A null clip makes no voice and returns an unset handle.
    EXPECT_FALSE(device->CreateVoice(nullptr).IsSet());
}

TEST_P(AudioDeviceTest, DestroyingAVoiceReleasesItsClip) {
    std::weak_ptr<const AudioClipData> watch = clip;
    AudioVoiceHandle a = device->CreateVoice(clip);
    AudioVoiceHandle b = device->CreateVoice(clip);
    // Drops the fixture's own reference, so the two voices are what keeps the clip alive. It must
    // survive the first destroy and be gone after the second.
    clip.reset();
    device->Play(a);
    device->DestroyVoice(a);
    EXPECT_FALSE(watch.expired());
    device->DestroyVoice(b);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(device->GetVoiceCount(), 0);
}

TEST_P(AudioDeviceTest, SettingsAreCheckedAndMuteKeepsVolume) {
    AudioVoiceHandle voice = device->CreateVoice(clip);
    device->SetVolume(voice, 0.4f);
    device->SetMute(voice, true);
    EXPECT_TRUE(device->IsMuted(voice));
    EXPECT_FLOAT_EQ(device->GetVolume(voice), 0.4f);
    device->SetMute(voice, false);
    EXPECT_FLOAT_EQ(device->GetVolume(voice), 0.4f);

    // An out-of-range volume is clamped, but NaN is ignored and leaves the value from before.
    device->SetVolume(voice, 3.0f);
    EXPECT_FLOAT_EQ(device->GetVolume(voice), 1.0f);
    device->SetVolume(voice, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(device->GetVolume(voice), 1.0f);

    device->SetPitch(voice, 1.5f);
    // Refused pitches keep the last good one rather than going back to 1, which is why 1.5 is set
    // first.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        device->SetPitch(voice, bad);
        EXPECT_FLOAT_EQ(device->GetPitch(voice), 1.5f) << bad;
    }
    device->SetMasterVolume(-2.0f);
    EXPECT_FLOAT_EQ(device->GetMasterVolume(), 0.0f);

    // Non-finite or negative frame times leave playback where it is.
    device->Play(voice);
    device->Update(std::numeric_limits<float>::quiet_NaN());
    device->Update(-1.0f);
    EXPECT_FLOAT_EQ(device->GetTime(voice), 0.0f);
}

// The suffix names each run after its device, such as
// Devices/AudioDeviceTest.PauseHoldsTimeAndPlayResumes/Headless. googletest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, AudioDeviceTest, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nw
