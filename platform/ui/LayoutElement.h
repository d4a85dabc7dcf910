#pragma once
// Sizes a child rect of a layout group. On each axis the group gives the child its preferred
// size when one is set, else its minimum size when one is set, else the child keeps its own
// size; a set minimum is never undercut. Negative values mean "not set".

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace nw {

class LayoutElement : public Component {
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;

    void SetMinWidth(float v) { minWidth = v; }
    void SetMinHeight(float v) { minHeight = v; }
    void SetPreferredWidth(float v) { preferredWidth = v; }
    void SetPreferredHeight(float v) { preferredHeight = v; }
    float GetMinWidth() const { return minWidth; }
    float GetMinHeight() const { return minHeight; }
    float GetPreferredWidth() const { return preferredWidth; }
    float GetPreferredHeight() const { return preferredHeight; }

    // The size a layout group gives a child whose own size is current.
    Vector2 GetLayoutSize(const Vector2& current) const;
};

}  // namespace nw
