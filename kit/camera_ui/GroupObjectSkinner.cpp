#include "kit/camera_ui/GroupObjectSkinner.h"

#include "kit/camera_ui/ObjectSkinner.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/Resources.h"

namespace nw {

void GroupObjectSkinner::Start() {
    if (!autoLoadSavedSkin) return;
    LoadSkin(ObjectSkinner::GetSavedSkin(objectID, defaultSkin));
}

void GroupObjectSkinner::LoadSkin(const std::string& skinName) {
    StartRoutine(LoadingSkin(skinName), "LoadingSkin");
}

Entity* GroupObjectSkinner::CurrentSkin() const {
    if (objectSkinners.empty() || !objectSkinners.front()) return nullptr;
    return objectSkinners.front()->CurrentSkin();
}

Routine GroupObjectSkinner::LoadingSkin(std::string skinName) {
    if (Entity* current = CurrentSkin(); current && current->GetName() == skinName) {
        Log::Info("No need to load the skin again.");
        co_return;
    }
    // Resource loads finish at once, so the request is done in the frame it is made.
    const EntityTemplate* loaded =
        Resources::Get().Load<EntityTemplate>(ObjectSkinner::GetSkinPath(skinsPath, skinName));
    if (!loaded) {
        Log::Info("Couldn't load the skin.");
        co_return;
    }
    for (const Ref<ObjectSkinner>& member : objectSkinners) {
        // A member destroyed since the level was loaded has no parts left to dress.
        if (member) member->ApplySkin(*loaded);
    }
    OnSkinChanged.Invoke();
}

}  // namespace nw
