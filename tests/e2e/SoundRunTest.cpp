/*
 * Records the sound of headless runs to a WAV file and checks it for gaps between moments taken
 * from the trace. MutedDataFolder silences either music or effects beforehand, so the recording
 * holds only the other kind. ReadWave decodes the file, EventTimes supplies the start and end of
 * the stretch, and LongestSilence measures the quiet inside it. Trace times are used directly as
 * positions in the recording, so both have to count from the same start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// The first channel of a 16-bit PCM WAV file, as --audio-out writes it.
struct Wave {
    int rate = 0;
    std::vector<float> samples;

    // Root mean square of the seconds [from, to), 0..1 of full scale.
    float Rms(double from, double to) const {
        // Seconds become sample indexes, cut to what the recording holds: at 48000 samples a
        // second, 0.5 to 1.0 covers indexes 24000 up to 48000.
        const auto a = static_cast<std::size_t>(std::max(0.0, from * rate));
        const auto b = std::min(samples.size(), static_cast<std::size_t>(to * rate));
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += samples[i] * samples[i];
        // A range with no samples gives 0, which LongestSilence counts as silent.
        return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
    }
    // The rate stays 0 until a format chunk has been read; the length is then 0 instead of a
    // division by zero.
    double GetLength() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

Wave ReadWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wave w;
    // Low byte first: 0x34 0x12 gives 0x1234. Going through unsigned char keeps bytes above 127
    // from being sign-extended.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    int channels = 1;
    // Chunks begin after the 12-byte file header, each with a 4-byte name and a 4-byte size ahead
    // of its content.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            // Sets the step used for the samples, so the format chunk has to come before the data
            // chunk.
            channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            const std::size_t end = std::min(bytes.size(), at + 8 + size);
            // Steps over whole frames but reads only their first two bytes: in stereo it moves 4
            // bytes and skips the second channel.
            for (std::size_t i = at + 8; i + 2 * channels <= end; i += 2 * channels) {
                w.samples.push_back(static_cast<std::int16_t>(u16(i)) / 32768.0f);
            }
        }
        // An odd-sized chunk is followed by a padding byte: size 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

// Game time of every trace line of event.
std::vector<double> EventTimes(const std::vector<std::string>& trace, const std::string& event) {
    static const std::regex kTime(R"re("time":([0-9.eE+-]+))re");
    std::vector<double> out;
    for (const std::string& line : TraceEvents(trace, event)) {
        std::smatch m;
        // A line without a time is left out, so the result can be shorter than the number of
        // events.
        if (std::regex_search(line, m, kTime)) out.push_back(std::stod(m[1]));
    }
    return out;
}

// The longest run of silent 10 ms windows within [from, to), in seconds.
double LongestSilence(const Wave& w, double from, double to) {
    constexpr double kWindow = 0.01;
    constexpr float kSilent = 0.001f;
    double longest = 0, run = 0;
    for (double t = from; t + kWindow <= to; t += kWindow) {
        // One louder window sets the run back to zero; 25 quiet ones in a row make 0.25 s. A last
        // piece shorter than a window is not looked at.
        run = w.Rms(t, t + kWindow) < kSilent ? run + kWindow : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A data folder with one of the two mute states set.
std::string MutedDataFolder(const TempDir& dir, const std::string& name, const char* mutedKey) {
    const std::string data = dir.GetPath() + "/" + name;
    std::filesystem::create_directories(data);
    // Released on return, before the run opens the same folder.
    auto prefs = PrefsStore::Open(data + "/prefs.db");
    prefs->SetInt(mutedKey, 1);
    return data;
}

TEST(SoundRun, TheHackingSoundLastsTheWholeHack) {
    TempDir dir;
    const std::string data = MutedDataFolder(dir, "D", "VELNOKIT_MUSICPLAYER_ISMUTED");
    const std::string trace = dir.GetPath() + "/t.jsonl", wav = dir.GetPath() + "/a.wav";
    RunResult r = RunNightwire({"--headless", "--level", "6", "--input",
                                SourceDir() + "/tests/scenarios/Level6.win.txt", "--seconds", "8",
                                "--data-dir", data, "--trace", trace, "--audio-out", wav});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = ReadLines(trace);
    const std::vector<double> started = EventTimes(lines, "hack_started");
    const std::vector<double> hacked = EventTimes(lines, "hacked");
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(hacked.size(), 1u);
    const Wave w = ReadWave(wav);
    // The recording must reach past the end of the hack, or part of the stretch would have no
    // samples to judge.
    ASSERT_GT(w.GetLength(), hacked[0]);
    // The clip is two blips a quarter second apart: its own rests are under 0.2 s.
    EXPECT_LT(LongestSilence(w, started[0], hacked[0]), 0.2);
}

TEST(SoundRun, MusicPlaysThroughoutEveryLevel) {
    TempDir dir;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        // Each level gets its own folder, so nothing saved by one run reaches the next.
        const std::string data =
            MutedDataFolder(dir, "L" + std::to_string(level), "VELNOKIT_SFXPLAYER_ISMUTED");
        const std::string trace = dir.GetPath() + "/t.jsonl", wav = dir.GetPath() + "/a.wav";
        RunResult r = RunNightwire({"--headless", "--level", std::to_string(level), "--seconds",
                                    "6", "--data-dir", data, "--trace", trace, "--audio-out", wav});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<double> started = EventTimes(ReadLines(trace), "OnLevelStarted");
        ASSERT_EQ(started.size(), 1u);
        const Wave w = ReadWave(wav);
        EXPECT_LT(LongestSilence(w, started[0], w.GetLength()), 0.2);
        // Besides having no long gap, the music must be clearly louder on average than the 0.001
        // limit for silence.
        EXPECT_GT(w.Rms(started[0], w.GetLength()), 0.01f);
    }
}

}  // namespace
}  // namespace nw::test
