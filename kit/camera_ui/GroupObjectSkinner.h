#pragma once
// Loads one skin and applies it to several skinners at once, so that all parts of one object
// wear the same skin. The first member stands for the group's current skin.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Entity;
class ObjectSkinner;

class GroupObjectSkinner : public Component {
public:
    // Raised once after all members have the new skin.
    GameEvent OnSkinChanged;
    // The members; the first one stands for the group's current skin.
    std::vector<Ref<ObjectSkinner>> objectSkinners;
    // The saved skin's key is this id followed by "_SKIN".
    std::string objectID;
    // Folder of the skin templates in the resource set.
    std::string skinsPath;
    // Skin name used when none is saved.
    std::string defaultSkin;
    // Loads the saved (or default) skin before the first frame.
    bool autoLoadSavedSkin = false;

    // Starts LoadingSkin(skinName).
    void LoadSkin(const std::string& skinName);
    // The first member's skin instance, or nullptr (also for an empty group).
    Entity* CurrentSkin() const;
    // Loads skinName and applies it to every member in order, unless the first member
    // already wears it (then logs and ends); a missing template is logged and changes nothing.
    Routine LoadingSkin(std::string skinName);

    void Start() override;
};

}  // namespace nw
