#pragma once
// Gives an entity an exchangeable look: one skin (an entity template from the resource set,
// found at skinsPath + "/" + skin name) is kept under the skin holder and swapped on request.
// The skin chosen for the object is read from the preference store under objectID + "_SKIN".

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Entity;
class EntityTemplate;

class ObjectSkinner : public Component {
public:
    // Raised after a new skin has been put in place.
    GameEvent OnSkinChanged;
    // A group skinner drives this one, so it loads nothing by itself before its first frame.
    bool controlledByGroup = false;
    // The object's id; the saved skin's key is this id followed by "_SKIN".
    std::string objectID;
    // Folder of the skin templates in the resource set.
    std::string skinsPath;
    // Skin name used when none is saved.
    std::string defaultSkin;
    // Parent of the skin instance; the skinner's own entity when unset.
    Ref<Entity> skinHolder;
    // The skin instance in place.
    Ref<Entity> curSkinGO;
    // Loads the saved (or default) skin before the first frame.
    bool autoLoadSavedSkin = false;
    // Kept for level data; the load before the first frame is always made over frames.
    bool autoLoadSavedSkinImmediately = false;

    // Preference key of the saved skin for an object id.
    static std::string GetSkinKey(const std::string& objectID);
    // The saved skin of objectID, or defaultSkin when none is saved.
    static std::string GetSavedSkin(const std::string& objectID, const std::string& defaultSkin);
    // Resource path of a skin template: skinsPath + "/" + skinName (skinName alone when the
    // folder is empty).
    static std::string GetSkinPath(const std::string& skinsPath, const std::string& skinName);

    // With immediate, loads the template and puts it in place now; otherwise starts
    // LoadingSkin(skinName).
    void LoadSkin(const std::string& skinName, bool immediate);
    // Replaces the skin in place with an instance of skinTemplate named like the template,
    // then raises OnSkinChanged.
    void ApplySkin(const EntityTemplate& skinTemplate);
    // Destroys the skin in place, if any; raises nothing.
    void ClearSkin();
    // The skin instance in place, or nullptr.
    Entity* CurrentSkin() const;
    // Loads skinName over frames unless it is already in place (then logs and ends).
    Routine LoadingSkin(std::string skinName);

    // Name a skin instance of skinTemplate carries: the template's file name.
    static std::string GetSkinName(const EntityTemplate& skinTemplate);

    void Start() override;

private:
    // Applies skinTemplate, or logs and keeps the current skin when it is missing.
    void PutInPlace(const EntityTemplate* skinTemplate);
};

}  // namespace nw
