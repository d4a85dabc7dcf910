#pragma once
// Switches between tabs, each a show/hide element opened by its button. From its first frame
// exactly one tab is open, and the open tab's button is not interactable.

#include <vector>

#include "kit/camera_ui/Tab.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"

namespace nw {

class TabGroup : public Component {
public:
    std::vector<Tab> tabs;
    // Tab open at start; a negative index keeps ActiveTabIndex (0).
    int defaultTabIndex = 0;
    // Raised with the index of a tab that opens, and of one that closes.
    IntEvent OnTabOpened;
    IntEvent OnTabClosed;
    // The open tab; written only by the group.
    int ActiveTabIndex = 0;

    // Opens the default tab at once, hides the others and wires every button to OpenTab.
    void Start() override;
    // Closes the open tab and opens tabIndex, both animated: OnTabClosed, then OnTabOpened.
    // Nothing for the open tab; logs and does nothing for an index outside the tabs.
    void OpenTab(int tabIndex);
    // The same with immediate visibility changes.
    void OpenTabImmediate(int tabIndex);

private:
    void Open(int tabIndex, bool immediate);
    void SetTabOpen(int index, bool open, bool immediate);
};

}  // namespace nw
