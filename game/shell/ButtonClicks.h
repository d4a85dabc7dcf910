#pragma once
// The click listeners a panel holds on its buttons while it is enabled: Clear, or destroying
// the set, removes them from the buttons they were added to.

#include <functional>
#include <vector>

#include "platform/core/EventConnection.h"

namespace nw {

class Button;
class Component;

class ButtonClicks {
public:
    // Calls onClick on each click of button, for owner; nothing for an unset button.
    void Add(Button* button, const Component& owner, std::function<void()> onClick);
    // Removes every listener added.
    void Clear() { connections_.clear(); }

private:
    std::vector<EventConnection> connections_;
};

}  // namespace nw
