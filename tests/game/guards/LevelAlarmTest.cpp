/*
 * Runs a whole alarm from a JSON scene: triggering it sends active guards chasing, starts the
 * siren, shows the beacons and begins a repeating colour cycle, and disabling it puts light and
 * lamps into fixed end colours. The fixture writes the siren clip and lamp material to disk, loads
 * the scene and runs one frame before each test. Tests then step the engine to chosen moments of
 * the cycle and read colours back from the components. The last test swaps in a smaller scene
 * whose lamp lacks the second material.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/guards/Enemy.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/LevelAlarm.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/WavFileWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// The alarm with a light of a blue-grey normal colour, a looping siren, two hidden beacons,
// two lamps of two materials each and four guards: one at the root, one below a group, one
// that the test kills first and one below an inactive group. Phases last 0.5 s and are held for
// 0.25 s.
const char* kAlarmScene = R"({"entities": [
  {"name": "Sun", "components": [{"type": "Light", "color": [0.2, 0.4, 0.6, 1]}]},
  {"name": "Siren", "components": [
    {"type": "AudioSource", "clip": {"asset": "audio/siren"}, "loop": true}]},
  {"name": "Beacon 1", "active": false},
  {"name": "Beacon 2", "active": false},
  {"name": "Lamp 1", "components": [{"type": "MeshFilter", "primitive": "Cube"},
    {"type": "MeshRenderer", "materials": [{"asset": "materials/Lamp"},
                                           {"asset": "materials/Lamp"}]}]},
  {"name": "Lamp 2", "components": [{"type": "MeshFilter", "primitive": "Cube"},
    {"type": "MeshRenderer", "materials": [{"asset": "materials/Lamp"},
                                           {"asset": "materials/Lamp"}]}]},
  {"name": "Alarm", "components": [{"type": "LevelAlarm",
    "alarmRotatingVisuals": [{"ref": "Beacon 1"}, {"ref": "Beacon 2"}],
    "alarmMeshRenderers": [{"ref": "Lamp 1"}, {"ref": "Lamp 2"}],
    "levelLight": {"ref": "Sun"}, "alarmSFX": {"ref": "Siren"},
    "alarmLightColor": [1, 0, 0, 1], "effectSpeed": 0.5, "effectDelay": 0.25}]},
  {"name": "Guard A", "components": [{"type": "Enemy"}]},
  {"name": "Squad", "children": [{"name": "Guard B", "components": [{"type": "Enemy"}]}]},
  {"name": "Guard C", "components": [{"type": "Enemy"}]},
  {"name": "Off Duty", "active": false, "children": [
    {"name": "Guard D", "components": [{"type": "Enemy"}]}]}
]})";

// Normal and AlarmRed repeat the Sun's color and the alarmLightColor of kAlarmScene and must
// change with them. White appears nowhere in the scene: it is the lamps' other flashing colour,
// distinct from the #404040 of their material file.
constexpr Color Normal{0.2f, 0.4f, 0.6f, 1};
constexpr Color AlarmRed{1, 0, 0, 1};
constexpr Color White{1, 1, 1, 1};

class LevelAlarmTest : public ::testing::Test {
protected:
    // The order matters: component types are registered before a scene names them, and the clip
    // and material files exist before the scene that refers to them is loaded.
    LevelAlarmTest() {
        RegisterGameGuardsTypes();
        InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
        WriteSilentClip("audio/siren", 1.0f);
        engine.GetAssets().Write("resources/materials/Lamp.json",
                                 R"({"type": "Material", "colors": {"_BaseColor": "#404040"}})");
        engine.LoadScene(kAlarmScene);
        engine.RunFrames(1);
    }

    // Writes a mono 8000 Hz clip, so 1.0 s gives 8000 samples. The function returns void because
    // the ASSERT macros need that; a failed one leaves only this helper and the constructor
    // carries on.
    void WriteSilentClip(const std::string& path, float seconds) {
        const std::filesystem::path file =
            std::filesystem::path(engine.GetAssets().GetPath()) / "resources" / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        // The vector's elements start at zero, which is what makes the clip silent.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000));
        WavFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file.string(), 1, 8000, &error)) << error;
        writer.Write(samples.data(), samples.size());
        ASSERT_TRUE(writer.Close());
    }
    // The path must name an entity of the active scene, since the result is dereferenced
    // unchecked. Children are reached with a slash, as in "Squad/Guard B".
    Entity& Find(const std::string& path) { return *engine.Get().GetActiveScene().Find(path); }
    LevelAlarm& GetAlarm() { return *Find("Alarm").GetComponent<LevelAlarm>(); }
    Color LightColor() { return Find("Sun").GetComponent<Light>()->GetColor(); }
    // Reads the second material slot, the one the alarm recolours, so the lamp asked for must have
    // at least two materials.
    Color LampColor(const std::string& lamp) {
        return Find(lamp).GetComponent<MeshRenderer>()->GetMaterial(1)->GetColor("_BaseColor");
    }
    bool IsChasing(const std::string& guard) {
        return Find(guard).GetComponent<Enemy>()->IsChasingPlayer();
    }
    // Compares channel by channel with a tolerance, because a colour caught in the middle of a
    // fade depends on the exact frame.
    static void ExpectColor(const Color& actual, const Color& expected, float tolerance) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
        EXPECT_NEAR(actual.a, expected.a, tolerance);
    }
    // The expected colour halfway through a fade: between Normal and AlarmRed it is (0.6, 0.2,
    // 0.3, 1).
    static Color Mid(const Color& a, const Color& b) {
        return Color{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
    }

    // Declared before the engine, so it is built first and destroyed last and spans the engine's
    // whole life.
    LogCapture log;
    TestEngine engine;
};

TEST_F(LevelAlarmTest, TriggeringSendsEveryLivingGuardChasingAndSoundsTheSiren) {
    // Death deactivates the guard's own entity, while Guard D is inactive only through its parent.
    // Both kinds must be left out of the chase.
    Find("Guard C").GetComponent<Enemy>()->Die("test");
    ASSERT_FALSE(Find("Guard C").IsActiveSelf());
    // No frame runs between this call and the checks below, so guards, beacons and siren must all
    // react within the call itself.
    GetAlarm().TriggerAlarm();
    EXPECT_TRUE(IsChasing("Guard A"));
    EXPECT_TRUE(IsChasing("Squad/Guard B"));
    EXPECT_FALSE(IsChasing("Guard C"));
    EXPECT_FALSE(IsChasing("Off Duty/Guard D"));
    EXPECT_TRUE(Find("Beacon 1").IsActiveSelf());
    EXPECT_TRUE(Find("Beacon 2").IsActiveSelf());
    EXPECT_TRUE(Find("Siren").GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(GetAlarm().IsFlashing());

    // The siren's clip lasts 1 s and loops, so the silence checked after half a second comes from
    // DisableAlarm and not from the clip running out.
    engine.RunSeconds(0.5f);
    GetAlarm().DisableAlarm();
    EXPECT_FALSE(Find("Siren").GetComponent<AudioSource>()->IsPlaying());
    EXPECT_FALSE(Find("Beacon 1").IsActiveSelf());
    EXPECT_FALSE(Find("Beacon 2").IsActiveSelf());
    EXPECT_FALSE(GetAlarm().IsFlashing());
    // Guards already chasing keep chasing.
    EXPECT_TRUE(IsChasing("Guard A"));
}

TEST_F(LevelAlarmTest, PhasesAlternateTheLightAndTheLampsUntilDisabled) {
    LevelAlarm& alarm = GetAlarm();
    EXPECT_EQ(alarm.GetLevelLightColor(), Normal);
    alarm.TriggerAlarm();
    // A frame of 1/60 s is 1/30 of a 0.5 s fade, so a channel going from 0 to 1 moves about 0.033
    // per frame. The tolerance covers being one frame early or late.
    const float tolerance = 0.05f;

    // Phase 1 (0 .. 0.5 s): the light fades toward its normal colour, lamps white to red.
    engine.RunSeconds(0.25f);
    // The light already has its normal colour when the first phase begins, so this fade changes
    // nothing and can be checked tightly.
    ExpectColor(LightColor(), Normal, 1e-5f);
    ExpectColor(LampColor("Lamp 1"), Mid(White, AlarmRed), tolerance);
    // Held from 0.5 to 0.75 s on the exact targets.
    engine.RunSeconds(0.35f);
    // Now at 0.6 s. Exact equality is possible because a finished fade lands on its target rather
    // than near it.
    EXPECT_EQ(LampColor("Lamp 1"), AlarmRed);
    EXPECT_EQ(LampColor("Lamp 2"), AlarmRed);
    EXPECT_TRUE(alarm.IsOff());

    // Phase 2 (0.75 .. 1.25 s): the light to the alarm colour, lamps back to white.
    engine.RunSeconds(0.4f);
    // Now at 1.0 s, halfway through the phase that began at 0.75 s.
    ExpectColor(LightColor(), Mid(Normal, AlarmRed), tolerance);
    ExpectColor(LampColor("Lamp 2"), Mid(AlarmRed, White), tolerance);
    engine.RunSeconds(0.3f);
    // Now at 1.3 s, inside the hold from 1.25 to 1.5 s.
    EXPECT_EQ(LightColor(), AlarmRed);
    EXPECT_EQ(LampColor("Lamp 1"), White);
    EXPECT_FALSE(alarm.IsOff());

    // Phase 3 (1.5 .. 2 s) starts over: the light back to normal, lamps to red.
    engine.RunSeconds(0.45f);
    // Now at 1.75 s, the middle of phase 3. Unlike in phase 1, the light really has to travel back
    // from the alarm colour.
    ExpectColor(LightColor(), Mid(AlarmRed, Normal), tolerance);
    engine.RunSeconds(0.3f);
    // Now at 2.05 s, just after the fade ended at 2.0 s.
    EXPECT_EQ(LightColor(), Normal);
    EXPECT_EQ(LampColor("Lamp 1"), AlarmRed);

    // Disabled in the middle of phase 4: normal light, red lamps, and nothing moves after.
    engine.RunSeconds(0.6f);
    // Now at 2.65 s, with phase 4 running from 2.25 to 2.75 s. Both fades are about 80% done and
    // heading for the opposite colours, so the values below must be set by DisableAlarm.
    alarm.DisableAlarm();
    EXPECT_EQ(LightColor(), Normal);
    EXPECT_EQ(LampColor("Lamp 1"), AlarmRed);
    EXPECT_EQ(LampColor("Lamp 2"), AlarmRed);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(LightColor(), Normal);
    EXPECT_EQ(LampColor("Lamp 2"), AlarmRed);
}

TEST_F(LevelAlarmTest, ALampWithOneMaterialIsReportedAndLeftAlone) {
    // Replaces the fixture's scene. This alarm has neither siren nor beacons, so triggering and
    // disabling it must also work without them.
    engine.LoadScene(R"({"entities": [
      {"name": "Sun", "components": [{"type": "Light"}]},
      {"name": "Lamp", "components": [{"type": "MeshFilter", "primitive": "Cube"},
        {"type": "MeshRenderer", "materials": [{"asset": "materials/Lamp"}]}]},
      {"name": "Alarm", "components": [{"type": "LevelAlarm",
        "alarmMeshRenderers": [{"ref": "Lamp"}], "levelLight": {"ref": "Sun"},
        "alarmLightColor": [1, 0, 0, 1], "effectSpeed": 0.2, "effectDelay": 0.1}]}]})");
    engine.RunFrames(1);
    const Color before =
        Find("Lamp").GetComponent<MeshRenderer>()->GetSharedMaterial()->GetColor("_BaseColor");
    // The message is expected after the first frame, before the alarm has been triggered.
    EXPECT_TRUE(
        log.Contains("alarmMeshRenderers[0] on \"Lamp\" has 1 material(s), expected at "
                     "least 2"));
    GetAlarm().TriggerAlarm();
    // One phase and its hold take 0.2 + 0.1 = 0.3 s, so a second covers three of them and would
    // have shown the lamp both colours.
    engine.RunSeconds(1.0f);
    GetAlarm().DisableAlarm();
    const MeshRenderer* lamp = Find("Lamp").GetComponent<MeshRenderer>();
    EXPECT_EQ(lamp->GetMaterialCount(), 1);
    // The lamp must still use the shared material, not a copy of its own, and that material must
    // keep its colour.
    EXPECT_FALSE(lamp->IsInstance(lamp->GetSharedMaterial()));
    EXPECT_EQ(lamp->GetSharedMaterial()->GetColor("_BaseColor"), before);
}

}  // namespace
}  // namespace nw::test
