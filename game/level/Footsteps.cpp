/*
 * Turns the movement state of the Player on the same entity into timed step sounds. Awake looks
 * that Player up once; Update checks it every frame and runs a countdown, which starts afresh
 * whenever running resumes.
 */
#include "game/level/Footsteps.h"

#include "game/level/Player.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace nw {

void Footsteps::Awake() {
    player_ = GetEntity().GetComponent<Player>();
    if (!player_) Log::Warning("Footsteps: no Player on \"" + GetEntity().GetName() + "\".", this);
}

void Footsteps::Update() {
    const Player* p = player_.Get();
    const bool running = p && p->IsMoving() && p->GetCanMove() && !p->IsDead();
    if (!running || stepInterval <= 0 || !footstepClip || !SFXPlayer::IsInitialized()) {
        running_ = false;
        return;
    }
    if (!running_) {
        running_ = true;
        untilNextStep_ = stepInterval * 0.5f;
    }
    untilNextStep_ -= Time::GetDeltaTime();
    // One step per frame at most: a long frame must not play a burst of them at once.
    if (untilNextStep_ <= 0) {
        SFXPlayer::Play(footstepClip.Get(), volumeRange, pitchRange, FloatRange{0, 0},
                        FloatRange{0, 0});
        ++steps_;
        // Adding keeps the rhythm: a countdown at -0.02 becomes 0.28 with the default interval.
        untilNextStep_ += stepInterval;
        // Time owed beyond one interval is dropped: -0.5 + 0.3 gives 0, not -0.2.
        if (untilNextStep_ < 0) untilNextStep_ = 0;
    }
}

}  // namespace nw
