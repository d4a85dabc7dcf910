#pragma once
// The on-screen bar of one consumable: an icon and the number shown beside it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace nw {

class ConsumableBar : public Component {
public:
    // Label showing the number.
    Ref<Text> amountTXT;
    // Rect of the icon that flying units head for.
    Ref<UIRect> iconRT;
    // The number last shown.
    float curAmount = 0;

    // The number last shown.
    float GetAmount() const { return curAmount; }
    // Stores amount and writes it to the label in general float formatting ("150", "12.5").
    void SetAmount(float amount);
    // The icon rect, or nullptr.
    UIRect* IconRect() const { return iconRT.Get(); }
    // The number label, or nullptr.
    Text* AmountTXT() const { return amountTXT.Get(); }
};

}  // namespace nw
