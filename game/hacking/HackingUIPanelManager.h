#pragma once
// The level's pool of hacking panels. One live manager serves the running level: devices take
// a panel when they offer the hack and give it back when the offer ends.

#include "game/hacking/HackingUIPanel.h"
#include "kit/utilities/DynamicPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class HackingUIPanelManager : public Component {
public:
    // The pool of panels; its units, holder and sizes come from level data.
    class HackingUIPanelPool : public DynamicPool<HackingUIPanel> {};

    // The live manager: the first one created that is still alive.
    static inline Ref<HackingUIPanelManager> Instance;

    HackingUIPanelPool hackingUIPanelPool;

    // A panel from the pool, activated where it is (no new parent), its leftover signs
    // hidden; nullptr (with the pool's message) when the pool has none to give.
    HackingUIPanel* GetHackingUIPanel();
    // Gives panel back to the pool without re-parenting it; panels not taken are ignored.
    void ReleaseHackingUIPanel(HackingUIPanel* panel);

    // Becomes Instance and initialises the pool, unless a live manager holds the place (then
    // it does neither).
    void Awake() override;
};

}  // namespace nw
