#include "game/hacking/HackableKillerTrigger.h"

#include "game/hacking/DeviceMotion.h"
#include "game/level/Character.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/core/ProgressManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace nw {

void HackableKillerTrigger::OnEnable() {
    killZone_.Listen(*this, killerTrigger.Get(), [this](Collider* c) { Triggered(c); });
}

void HackableKillerTrigger::OnDisable() {
    killZone_.Stop();
}

void HackableKillerTrigger::Start() {
    if (isActive) {
        Activate();
    } else {
        Deactivate();
    }
}

void HackableKillerTrigger::Activate() {
    isActive = true;
    SetShown(true);
}

void HackableKillerTrigger::Deactivate() {
    isActive = false;
    SetShown(false);
}

void HackableKillerTrigger::Switch() {
    if (isActive) {
        Deactivate();
    } else {
        Activate();
    }
}

void HackableKillerTrigger::Triggered(Collider* coll) {
    Character* character = coll ? coll->GetEntity().GetComponent<Character>() : nullptr;
    if (!character) return;
    const bool isPlayer = coll->GetEntity().GetComponent<Player>() != nullptr;
    // A level that has its outcome is neither failed nor lost again: the player is spared.
    if (isPlayer && !ProgressManager::IsLevelInPlay()) return;
    // A character dies once: a second collider of the same character (or a late contact)
    // must neither replay the kill sound nor fail the level a second time.
    if (character->IsDead()) return;
    device_detail::PlayRandomClip(triggeredSFXS, sfxVolume);
    // The level fails before the player dies: the player's own death would fail it too, and
    // a level fails once.
    if (isPlayer) ProgressManager::FailCurrentLevel();
    const std::string& killerID = GetEntity().GetName();
    CustomTrigger* zone = killerTrigger.Get();
    if (useBombForce && zone) {
        character->Die(zone->GetEntity().GetTransform(), killerID, force, radius, upwardModifier);
    } else {
        character->Die(killerID);
    }
    if (switchSkinsData.targetSkin) {
        if (SkinnedMeshRenderer* mesh = character->ragdollMeshRenderer.Get()) {
            mesh->GetEntity().AddComponent<SwitchSkins>()->Initialize(switchSkinsData);
        }
    }
}

void HackableKillerTrigger::SetShown(bool shown) {
    if (CustomTrigger* zone = killerTrigger.Get()) zone->GetEntity().SetActive(shown);
    if (Entity* visual = killerVisual.Get()) visual->SetActive(shown);
}

}  // namespace nw
