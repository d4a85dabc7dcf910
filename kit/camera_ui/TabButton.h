#pragma once
// The button that opens a tab of a TabGroup: the engine's button with nothing added.

#include "platform/ui/Button.h"

namespace nw {

class TabButton : public Button {};

}  // namespace nw
