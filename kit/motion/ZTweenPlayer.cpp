/*
 * Runs tweens as routines and keeps the table of playing ones in step: PlayTween adds an entry,
 * and the tween's own completed or terminated event removes it.
 */
#include "kit/motion/ZTweenPlayer.h"

#include "platform/core/Entity.h"

namespace nw {

void ZTweenPlayer::Awake() {
    DontDestroyOnLoad(GetEntity());
}

void ZTweenPlayer::OnDisable() {
    runningTweens.clear();
}

bool ZTweenPlayer::PlayTween(const std::shared_ptr<ZTween>& tween) {
    if (!tween || runningTweens.contains(tween.get())) return false;
    const ZTween* key = tween.get();
    // Both listeners capture the raw key, because a captured shared pointer would make the tween
    // own itself through its events.
    tween->onCompleted.AddListener(this, [this, key] { runningTweens.erase(key); });
    tween->onTerminated.AddListener(this, [this, key] {
        const auto it = runningTweens.find(key);
        // Terminate can come after completion or OnDisable has already dropped the entry.
        if (it == runningTweens.end()) return;
        // Copied out first, since the erase destroys the entry holding it.
        const RoutineHandle handle = it->second.handle;
        runningTweens.erase(it);
        StopRoutine(handle);
    });
    // The routine first waits for the end of the frame, so nothing runs before it is listed.
    const RoutineHandle handle = StartRoutine(tween->Tweening(), "Tweening");
    if (!handle.IsValid()) return false;
    runningTweens.emplace(key, RunningTween{tween, handle});
    return true;
}

bool ZTweenPlayer::IsPlaying(const ZTween& tween) const {
    return runningTweens.contains(&tween);
}

}  // namespace nw
