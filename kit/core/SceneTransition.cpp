/*
 * Finishes both directions synchronously: a given callback runs before In or Out returns.
 */
#include "kit/core/SceneTransition.h"

namespace nw {

void SceneTransition::In(std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

void SceneTransition::Out(std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

}  // namespace nw
