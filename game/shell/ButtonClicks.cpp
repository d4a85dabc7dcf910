/*
 * Add stores the connection that the button's click event returns, so the listener lasts as long
 * as that entry.
 */
#include "game/shell/ButtonClicks.h"

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace nw {

void ButtonClicks::Add(Button* button, const Component& owner, std::function<void()> onClick) {
    if (button) connections_.push_back(button->OnClick.Connect(&owner, std::move(onClick)));
}

}  // namespace nw
