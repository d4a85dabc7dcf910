/*
 * Switches a scene-wide alarm on and off and animates its lights from a routine. Start must run
 * first, because it saves the light colour that both the flashing and DisableAlarm return to.
 * TriggerAlarm and DisableAlarm share one routine handle, so at most one flashing routine writes
 * the colours, while isOff carries the phase from one run to the next.
 */
#include "game/guards/LevelAlarm.h"

#include <algorithm>
#include <string>

#include "game/guards/Enemy.h"
#include "kit/motion/Yielders.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace nw {

namespace {

constexpr Color Red{1, 0, 0, 1};
constexpr Color White{1, 1, 1, 1};
// The lamps' coloured slot.
constexpr int LampMaterial = 1;
const char* const LampColorProperty = "_BaseColor";

}  // namespace

void LevelAlarm::Start() {
    if (Light* light = levelLight.Get()) {
        levelLightColor = light->GetColor();
    } else {
        Log::Error("LevelAlarm on \"" + GetEntity().GetPath() +
                   "\": levelLight is not set; the alarm does not flash a light");
    }
    // Bad lamps are only reported here; SetLampColor repeats the same test and skips them. A lamp
    // with one material fails, since index 1 needs a count of 2 or more.
    for (std::size_t i = 0; i < alarmMeshRenderers.size(); ++i) {
        const MeshRenderer* lamp = alarmMeshRenderers[i].Get();
        if (lamp && lamp->GetMaterialCount() > LampMaterial) continue;
        Log::Error("LevelAlarm on \"" + GetEntity().GetPath() + "\": alarmMeshRenderers[" +
                   std::to_string(i) + "] " +
                   (lamp ? "on \"" + lamp->GetEntity().GetPath() + "\" has " +
                               std::to_string(lamp->GetMaterialCount()) +
                               " material(s), expected at least 2"
                         : std::string("is not set")) +
                   "; the lamp is not coloured");
    }
}

void LevelAlarm::TriggerAlarm() {
    Trace::Emit(trace_events::AlarmTriggered, {{"name", GetEntity().GetName()}});
    if (AudioSource* siren = alarmSFX.Get()) siren->Play();
    for (const Ref<Entity>& beacon : alarmRotatingVisuals) {
        if (Entity* e = beacon.Get()) e->SetActive(true);
    }
    // Dead guards are deactivated, so only living ones are found. The list is taken first:
    // a guard's reaction must not change what is being walked.
    std::vector<Ref<Enemy>> guards;
    for (Entity* root : GetEntity().GetScene().GetRootEntities()) {
        for (Enemy* guard : root->GetComponentsInChildren<Enemy>()) guards.emplace_back(guard);
    }
    // Each reference is resolved again just before use, as an earlier guard's reaction may have
    // destroyed a later one.
    for (const Ref<Enemy>& guard : guards) {
        if (Enemy* g = guard.Get()) g->ChasePlayer();
    }
    // A second trigger replaces the running flash instead of adding another that would fight over
    // the same colours.
    StopRoutine(flashingLightEnumerator);
    flashingLightEnumerator = StartRoutine(C_FlashingLevelLight(), "C_FlashingLevelLight");
}

void LevelAlarm::DisableAlarm() {
    Trace::Emit(trace_events::AlarmDisabled, {{"name", GetEntity().GetName()}});
    if (AudioSource* siren = alarmSFX.Get()) siren->Stop();
    for (const Ref<Entity>& beacon : alarmRotatingVisuals) {
        if (Entity* e = beacon.Get()) e->SetActive(false);
    }
    // Stopped before the colours are restored; otherwise the next step of a fade would overwrite
    // them.
    StopRoutine(flashingLightEnumerator);
    if (Light* light = levelLight.Get()) light->SetColor(levelLightColor);
    SetLampColor(Red);
}

void LevelAlarm::SetLampColor(const Color& color) {
    for (const Ref<MeshRenderer>& ref : alarmMeshRenderers) {
        MeshRenderer* lamp = ref.Get();
        if (!lamp || lamp->GetMaterialCount() <= LampMaterial) continue;
        if (Material* m = lamp->GetMaterial(LampMaterial)) m->SetColor(LampColorProperty, color);
    }
}

// Phases alternate for as long as the routine runs: each continues from the current isOff.
Routine LevelAlarm::C_FlashingLevelLight() {
    while (true) {
        const float start = Time::GetTime();
        const float duration = effectSpeed;
        Light* light = levelLight.Get();
        // The light fades from its present colour, so a restart causes no jump. With isOff false
        // at first, the opening phase leaves a light at its normal colour unchanged while the
        // lamps go from white to red.
        const Color lightFrom = light ? light->GetColor() : levelLightColor;
        const Color lightTo = isOff ? alarmLightColor : levelLightColor;
        const Color lampFrom = isOff ? Red : White;
        const Color lampTo = isOff ? White : Red;
        // With effectSpeed 0 the body never runs, so nothing is divided by zero and the end
        // colours are set directly. With a duration of 0.5, 0.1 seconds in gives t = 0.2.
        for (float now = start; now < start + duration; now = Time::GetTime()) {
            const float t = (now - start) / duration;
            if (Light* l = levelLight.Get()) l->SetColor(Lerp(lightFrom, lightTo, t));
            SetLampColor(Lerp(lampFrom, lampTo, t));
            co_await NextFrame{};
        }
        // The last step of the loop has t below 1, so the exact end colours are set here.
        if (Light* l = levelLight.Get()) l->SetColor(lightTo);
        SetLampColor(lampTo);
        // Flipped before the hold, so a flash stopped while holding resumes with the next phase,
        // whereas one stopped during a fade repeats that phase.
        isOff = !isOff;
        co_await Yielders::GetWaitForSeconds(effectDelay);
    }
}

}  // namespace nw
