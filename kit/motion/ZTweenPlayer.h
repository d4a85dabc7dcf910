#pragma once
// The one persistent host of every running tween: each tween is a frame routine on it.

#include <memory>
#include <unordered_map>

#include "kit/motion/ZTween.h"
#include "platform/core/Component.h"

namespace nw {

class ZTweenPlayer : public Component {
public:
    // A playing tween, held until it completes or is terminated, and its routine.
    struct RunningTween {
        std::shared_ptr<ZTween> tween;
        RoutineHandle handle;
    };
    // The tweens now playing, by identity.
    std::unordered_map<const ZTween*, RunningTween> runningTweens;

    // Starts tween's routine on this player and lists it until it completes or is
    // terminated (its listeners for that come before any the caller adds later). A tween
    // that is already listed is refused: returns false and changes nothing.
    bool PlayTween(const std::shared_ptr<ZTween>& tween);
    // tween is listed as playing.
    bool IsPlaying(const ZTween& tween) const;

    // Keeps the player's entity alive across scene loads.
    void Awake() override;
    // The routines stop with the player, so it forgets their tweens.
    void OnDisable() override;
};

}  // namespace nw
