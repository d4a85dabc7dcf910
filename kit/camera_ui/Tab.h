#pragma once
// One tab of a TabGroup: its show/hide element and the button that opens it.

#include "platform/core/Ref.h"

namespace nw {

class TabButton;
class UIElement;

struct Tab {
    Ref<UIElement> tabUIE;
    Ref<TabButton> tabButton;
};

}  // namespace nw
