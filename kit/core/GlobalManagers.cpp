/*
 * Creates one group of managers from an entity template and keeps it across scene loads.
 * SpawnManagers finds the settings module, instantiates the template and records the group's
 * component in Instance; Awake compares each waking component with Instance and destroys the
 * entity of a different one.
 */
#include "kit/core/GlobalManagers.h"

#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Resources.h"

namespace nw {

void GlobalManagers::SpawnManagers() {
    // Stored before the check, so settings may hold a disabled module; a filled settings does not
    // mean a group was spawned.
    settings = VelnoSettings::GetSettings<GlobalManagersSettings>();
    if (!settings || !settings->Enabled) return;

    // The cast also gives null for a resource of another type, which then gets the same warning as
    // a missing one.
    auto* tmpl = dynamic_cast<EntityTemplate*>(Resources::Get().LoadByName("GlobalManagers"));
    if (!tmpl) {
        VelnoDebugger::Log(
            "Global Managers",
            "No global managers group was found. Place an entity template called "
            "\"GlobalManagers\" in the resources with the GlobalManagers component on it, and "
            "include as its children all the managers that must be present in all scenes.",
            VelnoDebugger::LogType::Warning);
        return;
    }
    // Awake of the new group runs inside Instantiate, while Instance is still empty, so the
    // spawned group never removes itself.
    Entity* group = Instantiate(*tmpl);
    if (!group) return;  // the loader has logged what is wrong with the template
    GlobalManagers* component = group->GetComponent<GlobalManagers>();
    if (!component) {
        VelnoDebugger::Log(
            "Global Managers",
            "The \"GlobalManagers\" template has no \"GlobalManagers\" component. Add one to it "
            "to avoid duplicates when a group was already present in a scene before the game "
            "was played.",
            VelnoDebugger::LogType::Warning, tmpl);
    }
    // A null component leaves Instance empty while the group is still kept, so a later copy has
    // nothing to compare with and stays.
    Instance = component;
    DontDestroyOnLoad(*group);
}

void GlobalManagers::Awake() {
    if (Instance && Instance.Get() != this) Destroy(&GetEntity());
}

void GlobalManagers::ResetForTesting() {
    Instance.Reset();
    settings.Reset();
}

}  // namespace nw
