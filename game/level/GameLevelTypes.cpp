/*
 * Binds the strings used in level data to C++ types, members and methods. RegisterGameLevelTypes
 * first has the modules it builds on register their types, then adds one enum and the components
 * of this module, each with its base type. Fields and operations are mostly given to the builder
 * as member pointers. One event of Player needs its own read and copy functions instead, and
 * AddRemoteControlledField attaches those to the type info the builder has produced.
 */
#include "game/level/GameLevelTypes.h"

#include <string>

#include "game/level/Bomb.h"
#include "game/level/CameraFollow.h"
#include "game/level/Character.h"
#include "game/level/Footsteps.h"
#include "game/level/InputManager.h"
#include "game/level/LevelLoseScreen.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "game/triggers/GameTriggersTypes.h"
#include "kit/audio/KitAudioTypes.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UiTypes.h"

namespace nw {

namespace {

// The remote-controlled object's type belongs to the hacking module, which builds on this
// one; level data binds the event as one passing a component.
void AddRemoteControlledField(TypeInfo& info) {
    // The field is given just the address of this table, so the table needs static storage: an
    // ordinary local would be gone once the function returned, leaving the field with a dangling
    // pointer.
    static constexpr FieldOps ops{
        nullptr,
        [](const FieldInfo&, void* obj, const DataNode& node, LoadContext& ctx) {
            // A void* carries no type, so the cast holds only for a Player; this table must not be
            // attached to another type. The event's argument class is merely declared here, and
            // typeid needs a complete class, so the argument is described as a Component.
            ReadEvent(node, static_cast<Player*>(obj)->OnRemoteObjectControlled, ValueKind::Object,
                      typeid(Component), ctx);
        },
        [](const FieldInfo&, void* dst, const void* src, const CloneContext& ctx) {
            // The order turns round here: the function receives the destination first, while
            // CopyEvent is given the source first.
            CopyEvent(static_cast<const Player*>(src)->OnRemoteObjectControlled,
                      static_cast<Player*>(dst)->OnRemoteObjectControlled, ctx);
        }};
    FieldInfo f;
    f.name = "OnRemoteObjectControlled";
    f.ops = &ops;
    info.AddField(std::move(f));
}

}  // namespace

void RegisterGameLevelTypes() {
    // Set before the registrations rather than after them, so that a nested call would return at
    // once instead of starting over. The plain bool expects calls from one thread at a time.
    static bool done = false;
    if (done) return;
    done = true;
    // The modules this one builds on go first, so that their types are registered by the time
    // those below name them as bases or field types.
    RegisterCoreTypes();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterKitCameraUiTypes();
    RegisterKitAudioTypes();
    RegisterGameTriggersTypes();

    // The names and numbers repeat the enumerators in Player.h, and ToString returns the same
    // names; a new state has to be added in all three places.
    RegisterEnum<Player::AnimationStates>("AnimationStates",
                                          {{"RunDefault", 0}, {"IdleDefault", 1}});

    RegisterType<Bomb, Component>("Bomb");
    // Die is overloaded, so the cast selects the version taking just the killer's ID; a bare
    // &Character::Die would be ambiguous. Die is virtual, so the operation still reaches
    // Player::Die when the object is a Player.
    RegisterType<Character, Component>("Character")
        .Field("ragdoll", &Character::ragdoll)
        .Field("ragdollMeshRenderer", &Character::ragdollMeshRenderer)
        .Field("ragdollBones", &Character::ragdollBones)
        .Field("explosionDistance", &Character::explosionDistance)
        .Op("Die", static_cast<void (Character::*)(const std::string&)>(&Character::Die));
    // The builder is kept in a variable because the event added by hand needs its type info after
    // the chain. Taking the address of the private isCurrentlyHacking compiles because Player
    // declares this function a friend.
    TypeBuilder<Player> player = RegisterType<Player, Character>("Player");
    player.Field("OnRemoteObjectReleased", &Player::OnRemoteObjectReleased)
        .Field("animator", &Player::animator)
        .Field("controlledTransform", &Player::controlledTransform)
        .Field("controlledRigidBody", &Player::controlledRigidBody)
        .Field("movementSpeed", &Player::movementSpeed)
        .Field("rotationSpeed", &Player::rotationSpeed)
        .Field("isCurrentlyHacking", &Player::isCurrentlyHacking)
        .Op("SetCanMove", &Player::SetCanMove)
        .Op("SetCurrentlyHacking", &Player::SetCurrentlyHacking)
        .Op("ControlPlayer", &Player::ControlPlayer)
        .Op("OnLevelCompleted", &Player::OnLevelCompleted)
        .Op("OnLevelFailed", &Player::OnLevelFailed);
    AddRemoteControlledField(player.GetInfo());

    RegisterType<LevelManager, Component>("LevelManager")
        .Field("winTrigger", &LevelManager::winTrigger)
        .Field("bomb", &LevelManager::bomb)
        .Field("levelText", &LevelManager::levelText)
        .Op("ReachedWinArea", &LevelManager::ReachedWinArea)
        .Op("WonCurrentLevel", &LevelManager::WonCurrentLevel)
        .Op("LostCurrentLevel", &LevelManager::LostCurrentLevel);
    // Fields and operations come from the kit's screen.
    RegisterType<game::LevelLoseScreen, LevelLoseScreen>("GameLevelLoseScreen");
    // A cam set in level data lasts until InputManager::Start, which replaces it with the main
    // camera.
    RegisterType<InputManager, Component>("InputManager")
        .Field("clickableLayers", &InputManager::clickableLayers)
        .Field("cam", &InputManager::cam)
        .Field("OnMouseDown", &InputManager::OnMouseDown);
    RegisterType<CameraFollow, Component>("CameraFollow")
        .Field("mainCamera", &CameraFollow::mainCamera)
        .Field("targetToFollow", &CameraFollow::targetToFollow)
        .Field("followLerpSpeed", &CameraFollow::followLerpSpeed)
        .Field("normalDistance", &CameraFollow::normalDistance)
        .Field("laneWidth", &CameraFollow::laneWidth)
        .Field("targetScreenHeight", &CameraFollow::targetScreenHeight)
        .Field("area", &CameraFollow::area)
        .Op("ChangeDistance", &CameraFollow::ChangeDistance)
        .Op("ChangeTarget", &CameraFollow::ChangeTarget)
        .Op("ResetDistance", &CameraFollow::ResetDistance);
    // A stepInterval of 0 or less in level data silences the steps.
    RegisterType<Footsteps, Component>("Footsteps")
        .Field("footstepClip", &Footsteps::footstepClip)
        .Field("stepInterval", &Footsteps::stepInterval)
        .Field("volumeRange", &Footsteps::volumeRange)
        .Field("pitchRange", &Footsteps::pitchRange);
}

}  // namespace nw
