#pragma once
// Base component of scene transitions: In covers the current scene, Out uncovers the new one.
// The base calls back at once and shows nothing.

#include <functional>

#include "platform/core/Component.h"

namespace nw {

class SceneTransition : public Component {
public:
    // Starts covering the current scene; calls onFinished (when given) once fully covered.
    virtual void In(std::function<void()> onFinished);
    // Starts uncovering; calls onFinished (when given) once done.
    virtual void Out(std::function<void()> onFinished);
};

}  // namespace nw
