#include "game/hacking/HackingUIPanelManager.h"

namespace nw {

void HackingUIPanelManager::Awake() {
    if (Instance) return;
    Instance = this;
    hackingUIPanelPool.Initialize();
}

HackingUIPanel* HackingUIPanelManager::GetHackingUIPanel() {
    HackingUIPanel* panel = hackingUIPanelPool.RequestUnit(nullptr, true).Get();
    // A panel released a moment ago may still show its hacked or cancelled sign.
    if (panel) panel->HideSigns();
    return panel;
}

void HackingUIPanelManager::ReleaseHackingUIPanel(HackingUIPanel* panel) {
    if (!panel) return;
    hackingUIPanelPool.ReleaseUnit(Ref<HackingUIPanel>(panel), false);
}

}  // namespace nw
