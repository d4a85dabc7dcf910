// The desktop front end seen from outside: screenshots, sound written to a file, frame
// statistics, the fallback without a display, and the keys that steer the joystick.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "app/KeyboardJoystick.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/e2e/PngImage.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Unsets the display variables for the runs made while it lives.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Samples of a 16-bit PCM WAV file, as -1..1, interleaved.
struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    // The largest magnitude between seconds from and to.
    float Peak(double from, double to) const {
        const auto begin = static_cast<std::size_t>(std::max(0.0, from) * rate) * channels;
        const auto end =
            std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to) * rate) * channels);
        float peak = 0;
        for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }
};

std::optional<Wav> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](std::size_t at) { return b[at] | (b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return std::nullopt;
    Wav wav;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const std::size_t size = u32(at + 4);
        const std::size_t data = at + 8;
        if (id == "fmt ") {
            if (u16(data) != 1 || u16(data + 14) != 16) return std::nullopt;
            wav.channels = u16(data + 2);
            wav.rate = static_cast<int>(u32(data + 4));
        } else if (id == "data") {
            const std::size_t end = std::min(b.size(), data + size);
            for (std::size_t i = data; i + 1 < end; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(u16(i)) / 32768.0f);
            }
        }
        at = data + size + (size & 1);
    }
    if (!wav.channels || !wav.rate) return std::nullopt;
    return wav;
}

double TraceTime(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"time\":([0-9.]+)")) ? std::stod(m[1]) : -1;
}

float Luminance(const std::uint8_t* p) {
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

// Darkest and brightest luminance in a region given in fractions of the image.
std::pair<float, float> LuminanceRange(const PngImage& image, float x0, float y0, float x1,
                                       float y1) {
    float lo = 255, hi = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height);
         ++y) {
        for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width);
             ++x) {
            const float l = Luminance(image.At(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    }
    return {lo, hi};
}

const std::regex kStatsLine(
    R"(stats: frames [0-9]+, logic [0-9.]+ ms/frame \(max [0-9.]+\), )"
    R"((render [0-9.]+ ms/frame \(max [0-9.]+\)|render none), [0-9.]+ fps)");

// A windowed run's system libraries (D-Bus, SDL, the GL driver) leak a little by the time it
// exits: under the sanitizer build such a run goes without the leak check. The environment
// is restored when done.
class NoLeakCheck {
public:
    NoLeakCheck() : options_("ASAN_OPTIONS", WithoutLeakCheck()) {}

private:
    static std::string WithoutLeakCheck() {
        const char* old = std::getenv("ASAN_OPTIONS");
        return (old ? std::string(old) + ":" : std::string()) + "detect_leaks=0";
    }
    ScopedEnv options_;
};

TEST(DesktopRun, AScreenshotOfLevelOneShowsTheLevelAndTheCoinCount) {
    TempDir dir;
    NoLeakCheck windowed;
    const std::string png = dir.GetPath() + "/shot.png";
    RunResult r =
        RunNightwire({"--level", "1", "--input", SourceDir() + "/tests/scenarios/Level1.win.txt",
                      "--seconds", "2", "--screen", "360x640", "--screenshot", png, "--stats",
                      "--data-dir", dir.GetPath() + "/D"});
    // Without a display the hidden window may still be drawn off screen; if not, it says so.
    if (!HasDisplay() && r.exitCode == 2 &&
        r.output.find("--screenshot needs a display") != std::string::npos) {
        GTEST_SKIP() << "needs a display (DISPLAY is not set; CI runs xvfb-run): " << r.output;
    }
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PngImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(png, image, error)) << error;
    EXPECT_EQ(image.width, 360);
    EXPECT_EQ(image.height, 640);
    const auto [lo, hi] = LuminanceRange(image, 0, 0, 1, 1);
    EXPECT_GT(hi - lo, 40) << "the frame is one flat colour";
    // The coin count sits at the top right: light digits on a dark plate.
    const auto [textLo, textHi] = LuminanceRange(image, 0.77f, 0.03f, 0.95f, 0.085f);
    EXPECT_GT(textHi - textLo, 60) << "no coin text in the HUD's corner";
    // The run drew its frame, and says how long that took.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, kStatsLine)) << r.output;
    EXPECT_NE(m.str().find("ms/frame (max"), std::string::npos);
    EXPECT_EQ(m.str().find("render none"), std::string::npos) << m.str();
}

// Pixels of image within 12 of colour in each channel.
int CountColour(const PngImage& image, int r, int g, int b) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12) {
                ++count;
            }
        }
    }
    return count;
}

// --debug-overlay and --inspect start the window with F1's overlay and F2's inspector shown:
// the legend's swatches and the inspector's highlighted row appear, which a plain run lacks.
TEST(DesktopRun, TheOverlayAndInspectorFlagsShowBothToolsInTheScreenshot) {
    TempDir dir;
    NoLeakCheck windowed;
    const auto shoot = [&](const std::vector<std::string>& extra, PngImage& image) {
        std::vector<std::string> args = {"--scene",      "Level3",
                                         "--seconds",    "2",
                                         "--screen",     "540x960",
                                         "--data-dir",   dir.GetPath() + "/D",
                                         "--screenshot", dir.GetPath() + "/shot.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = RunNightwire(args);
        if (!HasDisplay() && r.exitCode == 2) return false;
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::string error;
        EXPECT_TRUE(ReadPng(dir.GetPath() + "/shot.png", image, error)) << error;
        return true;
    };
    PngImage plain, tools;
    if (!shoot({}, plain)) GTEST_SKIP() << "needs a display (CI runs xvfb-run)";
    ASSERT_TRUE(shoot({"--debug-overlay", "--inspect", "West Guard"}, tools));
    struct Swatch {
        const char* what;
        int r, g, b;
    };
    for (const Swatch& s :
         {Swatch{"patrol route swatch", 89, 255, 115}, Swatch{"hack range swatch", 255, 217, 38},
          Swatch{"selected tree row", 46, 102, 203}}) {
        SCOPED_TRACE(s.what);
        EXPECT_LT(CountColour(plain, s.r, s.g, s.b), 20);
        EXPECT_GT(CountColour(tools, s.r, s.g, s.b), 60);
    }
}

TEST(DesktopRun, TheRecordedSoundIsSilentUntilTheShotAndLoudRightAfterIt) {
    TempDir dir;
    const std::string wav = dir.GetPath() + "/out.wav", trace = dir.GetPath() + "/t.jsonl";
    {
        // The music would fill the silence before the first sound effect.
        auto prefs = PrefsStore::Open(dir.GetPath() + "/D/prefs.db");
        prefs->SetInt("VELNOKIT_MUSICPLAYER_ISMUTED", 1);
    }
    RunResult r =
        RunNightwire({"--headless", "--level", "3", "--input",
                      SourceDir() + "/tests/scenarios/Level3.lose.txt", "--seconds", "4.5",
                      "--audio-out", wav, "--trace", trace, "--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = ReadLines(trace);
    double shot = -1;
    for (const std::string& line : lines) {
        const bool isShot = line.find("\"event\":\"turret_shot\"") != std::string::npos ||
                            (line.find("\"event\":\"sound\"") != std::string::npos &&
                             line.find("\"clip\":\"shot\"") != std::string::npos);
        if (isShot) {
            shot = TraceTime(line);
            break;
        }
    }
    ASSERT_GT(shot, 0.2) << "no shot in the trace";
    // Silence lasts until the first sound of the run (the shot, as the level is now).
    double firstSound = shot;
    for (const std::string& line : TraceEvents(lines, "sound")) {
        firstSound = std::min(firstSound, TraceTime(line));
    }
    std::optional<Wav> audio = ReadWav(wav);
    ASSERT_TRUE(audio) << wav << " is not a 16-bit PCM WAV file";
    // The sound follows game time, which stands still for the catch's beat.
    ASSERT_GE(audio->samples.size() / audio->channels, static_cast<std::size_t>(2.5 * audio->rate));
    // A frame's sound is mixed over that frame, so it starts up to a frame before its time.
    EXPECT_LT(audio->Peak(0, firstSound - 0.05), 0.01f);
    EXPECT_GT(audio->Peak(shot - 0.05, shot + 0.3), 0.05f);
}

TEST(DesktopRun, WithoutADisplayItSaysSoOnceAndPlaysTheHeadlessDemo) {
    NoDisplay noDisplay;
    TempDir dir;
    RunResult r = RunNightwire({"--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int mentions = 0;
    while (std::getline(lines, line)) {
        if (line.find("no display") != std::string::npos) {
            ++mentions;
            EXPECT_EQ(line.rfind("nightwire: ", 0), 0u) << line;
            EXPECT_NE(line.find("; running the headless demo."), std::string::npos) << line;
        }
    }
    EXPECT_EQ(mentions, 1) << r.output;
    EXPECT_NE(r.output.find("OnLevelStarted"), std::string::npos) << r.output;
}

TEST(DesktopRun, StatsReportTheLogicTimePerFrame) {
    TempDir dir;
    RunResult r = RunNightwire(
        {"--headless", "--stats", "--frames", "90", "--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, kStatsLine)) << r.output;
    EXPECT_EQ(m.str().rfind("stats: frames 90, logic ", 0), 0u) << m.str();
}

TEST(DesktopRun, BadOutputOptionsAreRefused) {
    TempDir dir;
    const std::string d = dir.GetPath();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--screenshot", d + "/shot.txt", "--seconds", "1"}, "ending in .png"},
        {{"--screenshot", d + "/no/such/folder/shot.png", "--seconds", "1"}, "does not exist"},
        {{"--screenshot", d, "--seconds", "1"}, "ending in .png"},
        {{"--screenshot", d + "/s.png"}, "--seconds S or --frames N"},
        {{"--screenshot", d + "/s.png", "--seconds", "1", "--headless"}, "--headless"},
        {{"--audio-out", d + "/sound.mp3"}, "ending in .wav"},
        {{"--audio-out", d + "/no/such/folder/out.wav"}, "does not exist"},
    };
    for (const Case& c : cases) {
        RunResult r = RunNightwire(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.args[1] << ": " << r.output;
        EXPECT_NE(r.output.find(c.args[0]), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// The arrow keys drive the real joystick through a synthetic drag from its press point.
class KeyboardJoystickTest : public UiFixture {
protected:
    KeyboardJoystickTest() {
        RegisterKitCameraUiTypes();
        Canvas& canvas = MakeCanvas("JoystickCanvas");
        UIRect& base = MakeRect("Base", canvas.GetEntity(), Vector2(10, 10), Vector2(0));
        UIRect& knob = MakeRect("Knob", base.GetEntity(), Vector2(10, 10), Vector2(0));
        joystick = canvas.GetEntity().AddComponent<Joystick>();
        joystick->myCanvas = &canvas;
        joystick->joystickRT = &base;
        joystick->stickRT = &knob;
        joystick->OnValueChange.AddListener([this](Vector3 v) { last = v; });
        engine.RunFrames(1);
    }
    // One frame with the keys as they are; held says a real pointer is down.
    void Frame(bool held = false) {
        keys.Update(*pointer, held, 1080, 1920);
        engine.RunFrames(1);
    }

    KeyboardJoystick keys;
    Joystick* joystick = nullptr;
    Vector3 last{-9};
};

TEST_F(KeyboardJoystickTest, HeldKeysSteerAtFullDeflectionAndLettingGoStops) {
    EXPECT_FALSE(keys.SetKey(WindowKey::Escape, true));
    ASSERT_TRUE(keys.SetKey(WindowKey::Up, true));
    Frame();  // the press opens the joystick under the press point
    EXPECT_TRUE(joystick->IsBeingController());
    EXPECT_EQ(Vector2(joystick->joystickStartPos), KeyboardJoystick::GetPressPoint(1080, 1920));
    Frame();
    EXPECT_NEAR(last.x, 0, 1e-4f);
    EXPECT_NEAR(last.y, 1, 1e-4f);

    // WASD counts like the arrows; diagonals are unit length.
    keys.SetKey(WindowKey::D, true);
    Frame();
    EXPECT_NEAR(last.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(last.y, std::sqrt(0.5f), 1e-4f);
    // Opposite keys cancel on their axis.
    keys.SetKey(WindowKey::Left, true);
    Frame();
    EXPECT_NEAR(last.x, 0, 1e-4f);
    EXPECT_NEAR(last.y, 1, 1e-4f);

    keys.ReleaseAllKeys();
    Frame();
    EXPECT_EQ(last, Vector3(0));
    EXPECT_FALSE(joystick->IsBeingController());
    EXPECT_FALSE(keys.IsSteering());
}

TEST_F(KeyboardJoystickTest, KeysWaitWhileARealPointerIsDown) {
    keys.SetKey(WindowKey::Down, true);
    Frame(true);
    EXPECT_FALSE(keys.IsSteering());
    EXPECT_FALSE(joystick->IsBeingController());
    Frame(false);
    Frame(false);
    EXPECT_NEAR(last.y, -1, 1e-4f);
    // A real press takes over: the keys' drag is released first.
    keys.Release(*pointer);
    engine.RunFrames(1);
    EXPECT_EQ(last, Vector3(0));
    EXPECT_FALSE(keys.IsSteering());
}

}  // namespace
}  // namespace nw::test
