/*
 * Keeps a list of tabs in step with one active index by showing or hiding elements and switching
 * their buttons. Start gives every tab its first state and subscribes the buttons; later clicks
 * and direct calls both pass through Open, which closes the old tab before it opens the new one.
 * ActiveTabIndex is the shared state that tells Open what to close.
 */
#include "kit/camera_ui/TabGroup.h"

#include <fmt/format.h>

#include "kit/camera_ui/TabButton.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/ui/UIElement.h"

namespace nw {

void TabGroup::Start() {
    if (defaultTabIndex >= 0) ActiveTabIndex = defaultTabIndex;
    const int count = static_cast<int>(tabs.size());
    if (count > 0 && (ActiveTabIndex < 0 || ActiveTabIndex >= count)) {
        Log::Error(fmt::format("TabGroup on \"{}\": defaultTabIndex {} is out of range ({} tabs); "
                               "tab 0 opens",
                               GetEntity().GetName(), ActiveTabIndex, count),
                   this);
        ActiveTabIndex = 0;
    }
    for (int i = 0; i < count; ++i) {
        // Calls SetTabOpen directly because Open returns early for the index that is already
        // active; no open or close event is raised here.
        SetTabOpen(i, i == ActiveTabIndex, true);
        if (TabButton* button = tabs[i].tabButton.Get()) {
            // The index is captured by value, so a button keeps opening the position it had here
            // even if tabs is reordered later.
            button->OnClick.AddListener(this, [this, i] { OpenTab(i); });
        }
    }
}

void TabGroup::OpenTab(int tabIndex) {
    Open(tabIndex, false);
}

void TabGroup::OpenTabImmediate(int tabIndex) {
    Open(tabIndex, true);
}

void TabGroup::Open(int tabIndex, bool immediate) {
    if (tabIndex == ActiveTabIndex) return;
    const int count = static_cast<int>(tabs.size());
    if (tabIndex < 0 || tabIndex >= count) {
        Log::Error(fmt::format("TabGroup on \"{}\": no tab {} ({} tabs)", GetEntity().GetName(),
                               tabIndex, count),
                   this);
        return;
    }
    const int closing = ActiveTabIndex;
    // An active index outside the list closes nothing and raises no OnTabClosed.
    if (closing >= 0 && closing < count) {
        SetTabOpen(closing, false, immediate);
        OnTabClosed.Invoke(closing);
    }
    SetTabOpen(tabIndex, true, immediate);
    OnTabOpened.Invoke(tabIndex);
    // Written after both events, so their listeners still read the old index here and must take
    // the new one from the argument.
    ActiveTabIndex = tabIndex;
    Trace::Emit(trace_events::TabChanged,
                {{"group", GetEntity().GetName()}, {"from", closing}, {"to", tabIndex}});
}

void TabGroup::SetTabOpen(int index, bool open, bool immediate) {
    const Tab& tab = tabs[index];
    if (UIElement* element = tab.tabUIE.Get()) {
        if (open) {
            element->Show(immediate);
        } else {
            element->Hide(immediate);
        }
    }
    // The open tab's button is never clickable, so a tab cannot be reopened by its own button.
    if (TabButton* button = tab.tabButton.Get()) button->SetInteractable(!open);
}

}  // namespace nw
