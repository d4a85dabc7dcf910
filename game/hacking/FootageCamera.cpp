/*
 * Runs a camera that follows a sweeping spot, times whoever stays in its watch volume and shoots
 * the player when the time is up. The volume's events only set detectingPlayer and clear the
 * timer; Update does the counting, turns the body and makes the catch. The sweep, the hack move
 * and the shot all write the spot's position, so the sweep is told to stop before either of the
 * others starts. Whether the level is still in play gates both the detection and SetCameraState.
 */
#include "game/hacking/FootageCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/guards/WaypointsPath.h"
#include "game/hacking/Hackable.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/core/ProgressManager.h"
#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

namespace {

// Seconds of the swing onto a caught player.
constexpr float ShotSwingDuration = 0.3f;
constexpr float ShotVolume = 0.3f;

}  // namespace

Player* FootageCamera::GetPlayer() const {
    return player.Get();
}

Entity* FootageCamera::GetSpot() const {
    WaypointsPath* path = cameraFOV.Get();
    return path ? &path->GetEntity() : nullptr;
}

void FootageCamera::OnEnable() {
    CustomTrigger* volume = trigger.Get();
    if (!volume) return;
    enterConnection_ = volume->OnEnter.Connect(this, [this](Collider* c) { OnWatchEnter(c); });
    exitConnection_ = volume->OnExit.Connect(this, [this](Collider* c) { OnWatchExit(c); });
}

void FootageCamera::OnDisable() {
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
}

// Missing references are logged but do not disable the component; the other methods test for them
// and do what they still can.
void FootageCamera::Start() {
    const std::string where = "FootageCamera on \"" + GetEntity().GetPath() + "\": ";
    if (!trigger) Log::Error(where + "trigger is not set; the camera cannot watch");
    if (!cameraFOV) Log::Error(where + "cameraFOV is not set; the camera has no spot");
    if (!cameraBody) Log::Error(where + "cameraBody is not set; the camera cannot turn");
    curDetectionTime = 0;
    isActive = true;
    detectingPlayer = false;
    player = GetEntity().GetScene().FindComponent<Player>();
    if (!player) Log::Error(where + "the scene has no Player");
    if (autoTraverseWayPoints && cameraFOV) cameraFOV->StartPath(0);
}

void FootageCamera::Update() {
    // A camera switched off neither counts nor turns. After a catch this also leaves the body to
    // the swing, which would otherwise be overwritten here every frame.
    if (!isActive) return;
    // A level with an outcome is not watched: a win cannot be turned into a loss.
    if (detectingPlayer && ProgressManager::IsLevelInPlay()) {
        // Real time: a slowed game clock must not slow the catch; a stopped one (the game
        // paused) stops it.
        if (Time::GetTimeScale() > 0) curDetectionTime += Time::GetUnscaledDeltaTime();
        // With detectAfter 0.5 at 60 frames per second the catch comes after about 30 frames; with
        // 0 it comes in the first Update that finds someone inside.
        if (curDetectionTime >= detectAfter) {
            // Must come before FailCurrentLevel: once the level has its outcome SetCameraState
            // returns at once, and the camera would stay active with its sweep running.
            SetCameraState(false);
            caughtPlayer_ = true;
            // Only starts the swing, so the level fails now and the player dies when the swing is
            // over. If the body, spot or player is missing there is no shot, yet the level still
            // fails.
            ShootPlayer();
            Trace::Emit(trace_events::PlayerCaught, {{"by", GetEntity().GetName()}});
            ProgressManager::FailCurrentLevel();
            return;
        }
    }
    Entity* body = cameraBody.Get();
    Entity* spot = GetSpot();
    if (body && spot) body->GetTransform().LookAt(spot->GetTransform().GetPosition());
}

void FootageCamera::SetCameraState(bool value) {
    // Once the level has its outcome (this camera's catch among them) the camera is left as
    // it is: a caught camera stays in its shot.
    if (!ProgressManager::IsLevelInPlay()) return;
    // Set before the path is looked up, so a camera without a path can still be switched. The
    // detection time is kept: someone who stays inside while the camera is off is counted on from
    // the old value when it is back on.
    isActive = value;
    WaypointsPath* path = cameraFOV.Get();
    if (!path) return;
    if (value) {
        path->StartPath(0);
    } else {
        path->StopPath(0);
    }
}

// Leaves isActive alone, so during a hack move the body keeps turning to the spot and the watch
// volume still counts.
void FootageCamera::MoveToNextPoint() {
    if (WaypointsPath* path = cameraFOV.Get()) path->StopPath(0);
    StartRoutine(C_MovingFOVToNextHackPosition(), "C_MovingFOVToNextHackPosition");
}

void FootageCamera::OnWatchEnter(Collider*) {
    detectingPlayer = true;
}

void FootageCamera::OnWatchExit(Collider*) {
    detectingPlayer = false;
    // Makes the presence continuous: with detectAfter 2, leaving after 1.5 s and coming back
    // starts again from 0.
    curDetectionTime = 0;
}

void FootageCamera::ShootPlayer() {
    Entity* body = cameraBody.Get();
    Entity* spot = GetSpot();
    if (!body || !spot || !player) return;
    const Quaternion bodyFrom = body->GetTransform().GetRotation();
    const Vector3 spotFrom = spot->GetTransform().GetPosition();
    const Ref<Entity> bodyRef = body;
    const Ref<Entity> spotRef = spot;
    const Ref<Player> target = player;
    // Blends from the pose saved at the start, not from the current one, so t alone sets the
    // progress, while the player's position is read anew to follow him as he moves. The spot keeps
    // its own height: from (0, 0, 0) with the player at (4, 1, 2), t 0.5 puts it at (2, 0, 1).
    // References are held instead of pointers because any of the three may go during the swing.
    auto swing = [bodyRef, spotRef, target, bodyFrom, spotFrom](float t) {
        Player* p = target.Get();
        if (!p) return;
        const Vector3 aim = p->GetTransform().GetPosition();
        if (Entity* b = bodyRef.Get()) {
            Transform& bt = b->GetTransform();
            bt.SetRotation(Slerp(bodyFrom, LookFrom(bt.GetPosition(), aim, bodyFrom), t));
        }
        if (Entity* s = spotRef.Get()) {
            Transform& st = s->GetTransform();
            const Vector3 under(aim.x, st.GetPosition().y, aim.z);
            st.SetPosition(spotFrom + (under - spotFrom) * std::clamp(t, 0.0f, 1.0f));
        }
    };
    auto shoot = [this, target] {
        SFXPlayer::Play(shootSFX.Get(), ShotVolume, 1.0f, 0.0f, 0.0f, false);
        if (ParticleSystem* flash = shootVFX.Get()) flash->Play();
        if (Player* p = target.Get()) {
            p->Die(GetTransform(), GetEntity().GetName(), explosionForce, explosionRadius, 0.0f);
        }
    };
    CompactCouroutines::StartCompactRoutine(*this, 0, ShotSwingDuration, swing, nullptr, shoot);
}

Routine FootageCamera::C_MovingFOVToNextHackPosition() {
    const std::string where = "FootageCamera on \"" + GetEntity().GetPath() + "\": ";
    Entity* spot = GetSpot();
    // Chosen from an index that flips only at the very end, so a move that stops early, or a
    // second one started meanwhile, heads for the same position.
    Entity* targetEntity = (curHackPosition == 0 ? hackPositionTwo : hackPositionOne).Get();
    if (!spot || !targetEntity) {
        Log::Error(
            where +
            (spot ? std::string(curHackPosition == 0 ? "hackPositionTwo" : "hackPositionOne") +
                        " is not set"
                  : std::string("cameraFOV is not set")) +
            "; the spot is not moved");
        co_return;
    }
    if (!(lerpToHackPositionSpeed > 0) || !std::isfinite(lerpToHackPositionSpeed)) {
        Log::Error(where + "lerpToHackPositionSpeed is " + std::to_string(lerpToHackPositionSpeed) +
                   ", expected a number > 0; the spot is not moved");
        co_return;
    }
    const Ref<Entity> spotRef = spot;
    const float start = Time::GetTime();
    const Vector3 from = spot->GetTransform().GetPosition();
    const Vector3 to = targetEntity->GetTransform().GetPosition();
    // 3 units at speed 1.5 take 2 s. A spot already there gives 0, so the loop is skipped and
    // nothing is divided by zero.
    const float duration = glm::distance(from, to) / lerpToHackPositionSpeed;
    for (float now = start; now < start + duration; now = Time::GetTime()) {
        if (!spotRef) co_return;
        const float t = std::clamp((now - start) / duration, 0.0f, 1.0f);
        spotRef->GetTransform().SetPosition(from + (to - from) * t);
        co_await NextFrame{};
    }
    if (!spotRef) co_return;
    spotRef->GetTransform().SetPosition(to);

    // Without autoRevertHack the console is turned off as soon as the spot arrives, and the spot
    // rests there with its sweep stopped.
    if (autoRevertHack) {
        co_await Yielders::GetWaitForSeconds(remainHackedDuration);
        if (autoTraverseWayPoints && cameraFOV) cameraFOV->StartPath(0);
    }
    if (Hackable* console = hackable.Get()) {
        console->TurnOff();
    } else {
        Log::Error(where + "hackable is not set; no console is turned off after the hack move");
    }
    curHackPosition = curHackPosition == 0 ? 1 : 0;
}

}  // namespace nw
