#pragma once
// A clickable entity that stands for a device: it is active only while the device offers its
// hack.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Hackable;

class ClickableHackable : public Component {
public:
    // Stores the device this entity stands for.
    void SetHackable(Hackable* item);
    // The device, or nullptr.
    Hackable* GetHackableItem() const;

private:
    friend void RegisterGameHackingTypes();

    Ref<Hackable> hackable;
};

}  // namespace nw
