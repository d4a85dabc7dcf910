/*
 * Renders a tone through the device into a wave file and measures how loud the result is, then
 * checks that a failed creation gives a message naming the cause. The capture advances by the time
 * passed to Update, so the test knows where in the file the mute ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/OpenALAudioDevice.h"
#include "platform/base/Log.h"
#include "tests/platform/audio/AudioTestFiles.h"

namespace nw {
namespace {

// Root mean square of both channels over [from, to) seconds, as a fraction of full scale.
double Rms(const AudioClipData& clip, float from, float to) {
    // Whole frames first, then channels, so a range starts on the first channel: 0.5 s of 44100 Hz
    // stereo is 22050 frames, or 44100 samples.
    auto first = static_cast<std::size_t>(from * clip.GetSampleRate()) * clip.GetChannels();
    auto last = std::min(static_cast<std::size_t>(to * clip.GetSampleRate()) * clip.GetChannels(),
                         clip.GetSamples().size());
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        double s = clip.GetSamples()[i] / 32768.0;
        sum += s * s;
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

TEST(OpenALAudioDevice, CaptureHoldsTheToneOnlyWhileUnmuted) {
    test::ScratchFolder folder;
    AudioOutputOptions options;
    options.waveFilePath = folder.File("mix.wav");
    std::string error;
    std::unique_ptr<AudioDevice> device = OpenALAudioDevice::Create(options, &error);
    if (!device) GTEST_SKIP() << "OpenAL cannot open a capture device: " << error;

    AudioVoiceHandle voice = device->CreateVoice(test::MakeTone(2.0f, 44100, 440.0f, 0.5f));
    // The peak is 0.5 * 0.8 = 0.4, an RMS of about 0.28 before panning, which leaves room above
    // the 0.1 asked for below.
    device->SetVolume(voice, 0.8f);
    device->SetMute(voice, true);
    device->Play(voice);
    for (int i = 0; i < 25; ++i) device->Update(0.01f);
    // 25 steps of 0.01 s put the change at 0.25 s, so the windows measured below stop at 0.24 and
    // start at 0.3.
    device->SetMute(voice, false);
    for (int i = 0; i < 25; ++i) device->Update(0.01f);
    // Destroying the device ends the capture before the file is read.
    device.reset();

    auto mix = AudioClipData::LoadWav(options.waveFilePath, &error);
    ASSERT_TRUE(mix) << error;
    EXPECT_EQ(mix->GetChannels(), 2);
    EXPECT_EQ(mix->GetSampleRate(), 44100);
    EXPECT_NEAR(mix->GetLength(), 0.5f, 0.001f);
    EXPECT_LT(Rms(*mix, 0.0f, 0.24f), 0.001);
    // A 0.5 sine at 0.8 volume; panning of a centred mono voice lowers each side somewhat.
    EXPECT_GT(Rms(*mix, 0.3f, 0.5f), 0.1);
}

TEST(OpenALAudioDevice, CreateFailsWithAReason) {
    Log::SetConsoleEnabled(false);
    test::ScratchFolder folder;
    std::string error;

    AudioOutputOptions badFolder;
    badFolder.waveFilePath = folder.File("missing/sub/out.wav");
    EXPECT_EQ(OpenALAudioDevice::Create(badFolder, &error), nullptr);
    EXPECT_NE(error.find(badFolder.waveFilePath), std::string::npos) << error;

    AudioOutputOptions badRate;
    badRate.waveFilePath = folder.File("out.wav");
    // The path is usable here, so the rate alone is at fault.
    badRate.waveSampleRate = 0;
    EXPECT_EQ(OpenALAudioDevice::Create(badRate, &error), nullptr);
    EXPECT_NE(error.find("rate 0"), std::string::npos) << error;

    AudioOutputOptions unknown;
    unknown.deviceName = "no such output device";
    EXPECT_EQ(OpenALAudioDevice::Create(unknown, &error), nullptr);
    EXPECT_NE(error.find("'no such output device'"), std::string::npos) << error;
    // EXPECT carries on after a failure, so a failed check still gets here.
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace nw
