/*
 * Fans out to one registration function per area of the platform, the kit and the game, so a
 * program gets them with one call. Types and start-up services are two separate lists, and neither
 * function calls the other. Both are plain sequences whose order is the only logic here.
 */
#include "app/Registration.h"

#include "game/guards/GameGuardsTypes.h"
#include "game/hacking/GameHackingTypes.h"
#include "game/hacking/HackableDeviceTypes.h"
#include "game/hacking/SurveillanceTypes.h"
#include "game/level/GameLevelTypes.h"
#include "game/services/GameServicesStartup.h"
#include "game/services/GameServicesTypes.h"
#include "game/shell/GameShellTypes.h"
#include "game/switches/GameSwitchesTypes.h"
#include "game/tutorial/GameTutorialTypes.h"
#include "kit/audio/KitAudioStartup.h"
#include "kit/audio/KitAudioTypes.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/casual/KitCasualTypes.h"
#include "kit/core/KitCoreStartup.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/motion/KitMotionTypes.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace nw {

// Platform types go first, then the kit's, then the game's, so a layer finds those below it
// already registered. This has to run before a level is loaded from text, since that text names
// types such as LevelManager.
void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterInputTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterUiTypes();
    RegisterKitMotionTypes();
    RegisterKitUtilitiesTypes();
    RegisterKitCoreTypes();
    RegisterKitAudioTypes();
    RegisterKitCasualTypes();
    RegisterKitCameraUiTypes();
    RegisterGameLevelTypes();
    RegisterGameGuardsTypes();
    RegisterGameServicesTypes();
    RegisterGameHackingTypes();
    RegisterSurveillanceTypes();
    RegisterHackableDeviceTypes();
    RegisterGameSwitchesTypes();
    RegisterGameTutorialTypes();
    RegisterGameShellTypes();
}

// Kit services come before the game's own. This is separate from type registration because
// printing the type catalogue needs types alone.
void RegisterAllStartupServices() {
    RegisterKitCoreStartup();
    RegisterKitAudioStartup();
    RegisterGameServicesStartup();
}

}  // namespace nw
