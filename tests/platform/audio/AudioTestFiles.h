/*
 * Gives an audio test a folder of its own, named after the running test, and builds sine clips in
 * memory instead of reading them from disk. The folder starts empty and goes with its object, so
 * paths taken from File or Write are of use only while that object lives.
 */
#pragma once
// Helpers shared by the audio tests: scratch files and synthetic clips.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClipData.h"

namespace nw::test {

// A folder under the system temp directory, removed with everything in it at destruction.
class ScratchFolder {
public:
    ScratchFolder() {
        // Null outside a running test, so build the folder inside a test body or fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("nw_audio_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which would nest folders.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears what an aborted earlier run left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::string path = File(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path path_;
};

// A mono sine clip of the given length.
inline std::shared_ptr<const AudioClipData> MakeTone(float seconds, int rate = 22050,
                                                     float hz = 440.0f, float amplitude = 0.5f) {
    // 0.5 s at 22050 Hz gives 11025 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double phase = 2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate;
        // Amplitude 0.5 peaks near 16384; above 1 the value would not fit 16 bits.
        samples[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    return std::make_shared<const AudioClipData>(
        *AudioClipData::FromSamples(std::move(samples), 1, rate, "tone"));
}

}  // namespace nw::test
