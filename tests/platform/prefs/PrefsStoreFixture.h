/*
 * Gives the preference tests a private folder and a record of log lines, with helpers to read and
 * write whole files as raw bytes. SetUp creates the folder and hooks into the log, the test body
 * works through PathOf and LinesOf, and TearDown unhooks and deletes.
 */
#pragma once

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Log.h"

namespace nw {

namespace fs = std::filesystem;

// Returns an empty string for a file that cannot be opened, so callers that must tell missing from
// empty also check fs::exists.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The parent folder must exist, because opening the stream does not
// create it.
inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under /tmp per test, and the log lines written while the test runs.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Parameterized suites and tests have slashes in their names, which would otherwise
            // nest folders.
            if (c == '/') c = '_';
        }
        // The process id keeps test processes that run at the same time apart.
        dir_ = fs::temp_directory_path() / ("nw_prefs_" + name + "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetConsoleEnabled(false);
        sink_ = Log::AddSink([this](LogChannel channel, const std::string& line) {
            lines_.push_back({channel, line});
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must go before the fixture is destroyed.
        Log::RemoveSink(sink_);
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir_);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Returns the lines of channel, one after the other.
    std::string LinesOf(LogChannel channel) const {
        std::string text;
        for (const auto& [c, line] : lines_) {
            if (c == channel) text += line + "\n";
        }
        return text;
    }

    fs::path dir_;
    std::uint64_t sink_ = 0;
    // Lines in the order they were logged; tests clear this to look at later messages alone.
    std::vector<std::pair<LogChannel, std::string>> lines_;
};

}  // namespace nw
