#pragma once
// The level-wide alarm, switched by level data. TriggerAlarm sounds the siren, shows the
// rotating beacons, sends every active guard of the scene chasing the player and flashes the
// level light and the alarm lamps: phases of effectSpeed seconds fade the light between its
// normal colour and alarmLightColor and the lamps' second material between white and red, each
// phase held for effectDelay, without end. DisableAlarm silences it and restores the normal
// light with red lamps; guards already chasing keep chasing.

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class AudioSource;
class Entity;
class Light;
class MeshRenderer;

class LevelAlarm : public Component {
public:
    // Beacons shown while the alarm sounds.
    std::vector<Ref<Entity>> alarmRotatingVisuals;
    // Alarm lamps; the second material (index 1) of each is coloured, so each needs two.
    std::vector<Ref<MeshRenderer>> alarmMeshRenderers;
    // The level's main light.
    Ref<Light> levelLight;
    // The siren (clip and looping come from level data).
    Ref<AudioSource> alarmSFX;
    // Light colour of the alarm phase.
    Color alarmLightColor;
    // Seconds of each colour fade, and of the hold after it.
    float effectSpeed = 0;
    float effectDelay = 0;

    // Siren, beacons, every active guard chasing, and the flashing (re)started.
    void TriggerAlarm();
    // Siren off, beacons hidden, flashing stopped, normal light colour and red lamps.
    void DisableAlarm();

    // The flashing: two phases after another, again and again, until stopped.
    Routine C_FlashingLevelLight();

    // The light's normal colour, taken before the first frame.
    const Color& GetLevelLightColor() const { return levelLightColor; }
    // Which phase comes next: false fades to the normal colour, true to the alarm colour.
    bool IsOff() const { return isOff; }
    // True while the flashing runs.
    bool IsFlashing() const { return flashingLightEnumerator.IsRunning(); }

    // Takes the light's normal colour and checks the lamps.
    void Start() override;

private:
    // Sets "_BaseColor" of the second material of every usable lamp.
    void SetLampColor(const Color& color);

    Color levelLightColor;
    bool isOff = false;
    RoutineHandle flashingLightEnumerator;
};

}  // namespace nw
