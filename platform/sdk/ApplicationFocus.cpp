/*
 * Keeps one process-wide focus flag and tells listeners when it flips.
 */
#include "platform/sdk/ApplicationFocus.h"

namespace nw {

namespace {
bool g_focused = true;
}  // namespace

void ApplicationFocus::SetFocused(bool focused) {
    if (focused == g_focused) return;
    // Stored before the event, so a listener that calls IsFocused sees the new state.
    g_focused = focused;
    OnFocusChanged.Invoke(focused);
}

bool ApplicationFocus::IsFocused() {
    return g_focused;
}

void ApplicationFocus::ResetForTesting() {
    g_focused = true;
    OnFocusChanged.RemoveAllListeners();
}

}  // namespace nw
