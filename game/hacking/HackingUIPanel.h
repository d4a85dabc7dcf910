#pragma once
// The hacking panel shown over a device: the bubble with "Hack <name>" and its button, the
// progress display whose bar fills over the hacking time, and the cancelled and hacked signs.
// Panels live in a pool (HackingUIPanelManager) and are placed over a world point; while one
// shows nothing and holds no state it deactivates its own entity, so a panel back in the pool
// is inactive once its last sign has gone.

#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class Image;
class Text;
class UIElement;

class HackingUIPanel : public Component {
public:
    // What the panel shows.
    enum class State : std::int32_t { None = 0, Hack = 1, Hacking = 2, Hacked = 3, Canceled = 4 };

    // Raised by HackButtonPressed; the device holding the panel listens to it.
    GameEvent OnHackButtonPresed;

    // Sets the bubble text to "Hack " + hackableName and shows the bubble; state Hack.
    void DisplayHackBubble(const std::string& hackableName);
    // Hides the bubble, shows the progress display and fills the bar from empty over exactly
    // duration seconds; state Hacking.
    void DisplayHackingProgress(float duration);
    // Shows the hacked sign and hides the progress display; state Hacked.
    void DisplayHackSuccessful();
    // Shows the cancelled sign and hides the progress display; state Canceled.
    void DisplayHackCanceled();
    // Hides the bubble and the progress display where visible; state None. The signs stay.
    void HideHackUI();
    // The panel's hack button calls it: raises OnHackButtonPresed.
    void HackButtonPressed();
    State GetState() const { return curState; }
    // Logs "Resetting All" and hides all five elements at once; the state stays.
    void ResetAll();
    // Hides the hacked and cancelled signs at once (a panel handed out again starts clean).
    void HideSigns();

    // Places the panel over a world point: each frame the point is projected through the
    // main camera onto the screen (a point behind the camera leaves the panel where it is).
    void SetWorldPosition(const Vector3& position);
    const Vector3& GetWorldPosition() const { return worldPosition_; }

    // The bubble's label (tests and devices that restyle it).
    Text* GetBubbleText() const;
    // The bubble element with the hack button (tutorials point at it), or nullptr.
    UIElement* GetHackBubble() const;

    // Follows the world point and deactivates the idle panel.
    void LateUpdate() override;

private:
    friend void RegisterGameHackingTypes();

    void UpdateScreenPosition();
    bool IsShowingAnything() const;

    Ref<Text> hackBubbleTXT;
    Ref<Image> hackProgressIMG;
    Ref<UIElement> HackBubbleUIE;
    Ref<UIElement> HackingProgressUIE;
    Ref<UIElement> HackingProgressBarUIE;
    Ref<UIElement> HackingCanceledUIE;
    Ref<UIElement> HackedUIE;
    State curState = State::None;
    // An idle panel (state None, every element hidden) deactivates its entity.
    bool deactivateWhenIdle = true;

    Vector3 worldPosition_{0};
    bool hasWorldPosition_ = false;
};

// How far a panel drawing over the screen rect drawn (pixels) must move to lie inside the
// screen's safe area, at least margin pixels from its edges; centred on an axis where it is
// larger than the area. Shown bubbles keep 2 % of the screen's width.
Vector2 GetShiftIntoSafeArea(const Rect2D& drawn, float margin = 0);

// The state's name ("None", "Hack", "Hacking", "Hacked", "Canceled").
const char* ToString(HackingUIPanel::State state);

}  // namespace nw
