#pragma once
// Lets the pointer hit the graphics of a nested canvas that overrides sorting: such a canvas
// is hit-tested at its own order only while its entity has an active, enabled UIRaycaster.
// Root canvases and nested canvases without overrideSorting do not need one.

#include "platform/core/Component.h"

namespace nw {

class UIRaycaster : public Component {};

}  // namespace nw
