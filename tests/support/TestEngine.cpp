/*
 * Backs the tests with state that undoes itself: environment variables, temporary folders, a log
 * sink and an engine. Each constructor makes the change and its destructor takes it back, so the
 * order of destruction matters wherever one object uses another. A TestEngine points its engine at
 * its own temporary folder, and the write helpers fill that folder before a scene is loaded from
 * it.
 */
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Time.h"

namespace nw::test {

namespace fs = std::filesystem;

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before setenv or unsetenv, which may invalidate the pointer from
    // getenv. A variable set to an empty string still counts as present and comes back empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        setenv(name_, old_->c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

TempDir::TempDir() {
    static std::mt19937_64 rng(std::random_device{}());
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("nightwire-test-" + std::to_string(rng()));
        std::error_code ec;
        // create_directories returns false for a folder that already exists, so a name in use
        // leads to another random number.
        if (fs::create_directories(p, ec)) {
            path_ = p.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
    return p.string();
}

LogCapture::LogCapture() {
    Log::SetConsoleEnabled(false);
    sink_ = Log::AddSink([this](LogChannel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to go before lines_ does.
    Log::RemoveSink(sink_);
    Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& l : lines_) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

TestEngine::TestEngine(std::uint32_t seed) {
    EngineOptions options;
    options.assetsDir = assets_.GetPath();
    options.seed = seed;
    engine_ = std::make_unique<Engine>(options);
}

TestEngine::~TestEngine() {
    // The engine goes first, while its assets folder still exists.
    engine_.reset();
}

void TestEngine::WriteBuildList(const std::vector<std::string>& scenes) {
    std::string json = "{\"scenes\": [";
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // The names A and B give ["scenes/A.json", "scenes/B.json"].
        json += (i ? ", " : "") + std::string("\"scenes/") + scenes[i] + ".json\"";
    }
    json += "]}";
    assets_.Write("build.json", json);
}

void TestEngine::WriteScene(const std::string& name, const std::string& json) {
    assets_.Write("scenes/" + name + ".json", json);
}

void TestEngine::LoadScene(const std::string& json) {
    std::string error;
    ASSERT_TRUE(engine_->LoadSceneFromText(json, "test", error)) << error;
}

void TestEngine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame();
}

void TestEngine::RunSeconds(float seconds) {
    // The microsecond of slack keeps rounding in the summed frame times from costing an extra
    // frame; zero seconds runs no frame.
    double end = Time::GetTimeExact() + seconds - 1e-6;
    while (Time::GetTimeExact() < end) engine_->RunFrame();
}

}  // namespace nw::test
