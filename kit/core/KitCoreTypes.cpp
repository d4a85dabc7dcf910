/*
 * Describes the kit's enumerations, settings modules and components to the type registry, giving
 * each a name and, where it has data to expose, its fields. The work runs once per process and
 * goes from dependencies to dependents: platform types, then enumerations, then settings modules,
 * then components. A new type belongs after its base and after the types its fields use.
 */
#include "kit/core/KitCoreTypes.h"

#include "kit/core/GlobalManagers.h"
#include "kit/core/GlobalManagersSettings.h"
#include "kit/core/MusicPlayerSettings.h"
#include "kit/core/ProgressManagerSettings.h"
#include "kit/core/SFXPlayerSettings.h"
#include "kit/core/SceneManagerSettings.h"
#include "kit/core/SceneTransition.h"
#include "kit/core/SceneTransitionUIEG.h"
#include "kit/core/SettingsModule.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoDebuggerSettings.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiTypes.h"

namespace nw {

void RegisterKitCoreTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made while registration is still running returns at once
    // instead of registering twice.
    done = true;
    // The bases (Asset, Component) must exist before types derive from them.
    RegisterCoreTypes();
    // The music module refers to a clip asset.
    RegisterAudioTypes();
    // The show/hide transition refers to a UI element group.
    RegisterUiTypes();

    // The numbers are written out by hand here, so a change to the enumeration has to be repeated
    // in this table.
    RegisterEnum<VelnoDebugger::LogType>(
        "LogType", {{"Verbose", 0}, {"Info", 1}, {"Warning", 2}, {"Error", 3}});
    // None is 100, above Error at 3, although it is listed first; the order of the list is not the
    // numeric order.
    RegisterEnum<VelnoDebugger::LogLevel>(
        "LogLevel", {{"None", 100}, {"Verbose", 0}, {"Info", 1}, {"Warning", 2}, {"Error", 3}});
    // Mirrors the values 0 to 4 declared in MusicPlayerSettings and comes before the module whose
    // DefaultTackPlayPointAroundScene field has this type.
    RegisterEnum<MusicPlayerSettings::PlayPoint>(
        "PlayPoint", {{"Before", 0}, {"BeforeOrAt", 1}, {"At", 2}, {"AtOrAfter", 3}, {"After", 4}});

    // Registered ahead of the six modules below, which all name it as their base.
    RegisterType<SettingsModule, Asset>("SettingsModule");
    RegisterType<GlobalManagersSettings, SettingsModule>("GlobalManagersSettings")
        .Field("Enabled", &GlobalManagersSettings::Enabled);
    RegisterType<ProgressManagerSettings, SettingsModule>("ProgressManagerSettings")
        .Field("Enabled", &ProgressManagerSettings::Enabled)
        .Field("Level1IndexInBuild", &ProgressManagerSettings::Level1IndexInBuild)
        .Field("LoopLevels", &ProgressManagerSettings::LoopLevels)
        .Field("ChangeLoopStartLevel", &ProgressManagerSettings::ChangeLoopStartLevel)
        .Field("LoopStartLevel", &ProgressManagerSettings::LoopStartLevel)
        .Field("AutoLoadAtSplash", &ProgressManagerSettings::AutoLoadAtSplash)
        .Field("IncreaseAtWinScreen", &ProgressManagerSettings::IncreaseAtWinScreen);
    // Has no Enabled entry because the class has no such member.
    RegisterType<SceneManagerSettings, SettingsModule>("SceneManagerSettings")
        .Field("DefaultTransition", &SceneManagerSettings::DefaultTransition);
    RegisterType<SFXPlayerSettings, SettingsModule>("SFXPlayerSettings")
        .Field("Enabled", &SFXPlayerSettings::Enabled)
        .Field("VolumeScale", &SFXPlayerSettings::VolumeScale)
        .Field("MutedByDefault", &SFXPlayerSettings::MutedByDefault);
    // The field names repeat the members' spelling exactly, including "Tack" in
    // DefaultTackPlayPointAroundScene.
    RegisterType<MusicPlayerSettings, SettingsModule>("MusicPlayerSettings")
        .Field("Enabled", &MusicPlayerSettings::Enabled)
        .Field("DefaultTrack", &MusicPlayerSettings::DefaultTrack)
        .Field("DefaultTrackCenterScene", &MusicPlayerSettings::DefaultTrackCenterScene)
        .Field("DefaultTackPlayPointAroundScene",
               &MusicPlayerSettings::DefaultTackPlayPointAroundScene)
        .Field("DefaultTrackStartVolume", &MusicPlayerSettings::DefaultTrackStartVolume)
        .Field("DefaultTrackFadeInDuration", &MusicPlayerSettings::DefaultTrackFadeInDuration)
        .Field("VolumeScale", &MusicPlayerSettings::VolumeScale)
        .Field("MutedByDefault", &MusicPlayerSettings::MutedByDefault);
    RegisterType<VelnoDebuggerSettings, SettingsModule>("VelnoDebuggerSettings")
        .Field("LogLevel", &VelnoDebuggerSettings::LogLevel);

    // No fields are listed: Instance and settings are static and filled at run time, not data of
    // one component.
    RegisterType<GlobalManagers, Component>("GlobalManagers");
    RegisterType<SceneTransition, Component>("SceneTransition");
    // Only the group reference is exposed; the durations and the wait handle are run-time state
    // that the component sets itself.
    RegisterType<SceneTransitionUIEG, SceneTransition>("SceneTransitionUIEG")
        .Field("myUIEG", &SceneTransitionUIEG::myUIEG);
}

}  // namespace nw
