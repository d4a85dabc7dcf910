#include "kit/camera_ui/ObjectSkinner.h"

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Resources.h"
#include "platform/prefs/Prefs.h"

namespace nw {

std::string ObjectSkinner::GetSkinKey(const std::string& objectID) {
    return objectID + "_SKIN";
}

std::string ObjectSkinner::GetSavedSkin(const std::string& objectID,
                                        const std::string& defaultSkin) {
    return Prefs::GetString(GetSkinKey(objectID), defaultSkin);
}

std::string ObjectSkinner::GetSkinPath(const std::string& skinsPath, const std::string& skinName) {
    // A leading "/" would make the path unsafe, so an empty folder means the resource root.
    if (skinsPath.empty()) return skinName;
    return skinsPath + "/" + skinName;
}

std::string ObjectSkinner::GetSkinName(const EntityTemplate& skinTemplate) {
    const std::string& path = skinTemplate.GetPath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ObjectSkinner::Start() {
    if (controlledByGroup || !autoLoadSavedSkin) return;
    LoadSkin(GetSavedSkin(objectID, defaultSkin), false);
}

void ObjectSkinner::LoadSkin(const std::string& skinName, bool immediate) {
    if (immediate) {
        PutInPlace(Resources::Get().Load<EntityTemplate>(GetSkinPath(skinsPath, skinName)));
        return;
    }
    StartRoutine(LoadingSkin(skinName), "LoadingSkin");
}

Routine ObjectSkinner::LoadingSkin(std::string skinName) {
    if (Entity* current = CurrentSkin(); current && current->GetName() == skinName) {
        Log::Info("No need to load the skin again.");
        co_return;
    }
    // Resource loads finish at once here, so the per-frame check is satisfied in the frame
    // of the request; the routine still yields nothing before putting the skin in place.
    const EntityTemplate* loaded =
        Resources::Get().Load<EntityTemplate>(GetSkinPath(skinsPath, skinName));
    PutInPlace(loaded);
}

void ObjectSkinner::PutInPlace(const EntityTemplate* skinTemplate) {
    if (!skinTemplate) {
        Log::Info("Couldn't load the skin.");
        return;
    }
    ApplySkin(*skinTemplate);
}

void ObjectSkinner::ApplySkin(const EntityTemplate& skinTemplate) {
    if (Entity* old = CurrentSkin()) Destroy(old);
    curSkinGO = Ref<Entity>();
    Entity* holder = skinHolder ? skinHolder.Get() : &GetEntity();
    Entity* instance = Instantiate(skinTemplate, holder);
    if (!instance) return;  // the loader has logged why
    instance->SetName(GetSkinName(skinTemplate));
    curSkinGO = Ref<Entity>(instance);
    OnSkinChanged.Invoke();
}

void ObjectSkinner::ClearSkin() {
    if (Entity* current = CurrentSkin()) Destroy(current);
    curSkinGO = Ref<Entity>();
}

Entity* ObjectSkinner::CurrentSkin() const {
    Entity* current = curSkinGO.Get();
    // A skin scheduled for destruction is no longer the one in place.
    if (current && current->IsDestroying()) return nullptr;
    return current;
}

}  // namespace nw
