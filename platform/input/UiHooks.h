#pragma once
// Questions the input side asks the UI model without depending on it. The UI subsystem
// installs the answers while it runs; without it every answer is "no".

#include <functional>
#include <optional>
#include <string>

#include "platform/base/Math.h"

namespace nw {

class UiHooks {
public:
    // Screen-pixel centre of the first active UI rect whose entity is named name, or none.
    using NameResolver = std::function<std::optional<Vector2>(const std::string& name)>;
    // True when a UI raycast target lies under the screen point.
    using HitTest = std::function<bool(const Vector2& screenPoint)>;

    // Installs (or, with an empty function, removes) the name resolver.
    static void SetNameResolver(NameResolver resolver);
    // Installs (or removes) the UI hit test.
    static void SetHitTest(HitTest hitTest);
    // Asks the installed resolver; none when there is no resolver or no such rect.
    static std::optional<Vector2> ResolveName(const std::string& name);
    // Asks the installed hit test; false when none is installed.
    static bool IsOverUi(const Vector2& screenPoint);
};

}  // namespace nw
