/*
 * Turns the events of a trigger group into what a door and its switches show. OnEnable attaches
 * three listeners, and the index sent by the group picks the switch, so both lists must keep the
 * same order. One counted trigger lights its switch, the whole group sends "Open" to the animator,
 * and a failure darkens what was lit. Progress is kept by the group; the door stores just the On
 * state of its switches.
 */
#include "game/switches/MultiSwitchDoor.h"

#include <fmt/format.h>

#include "game/switches/ChangeMultiMaterial.h"
#include "game/switches/MultiTriggerEvent.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace nw {

void MultiSwitchDoor::DoorSwitch::Switch(bool on) {
    Material* m = on ? onMat.Get() : offMat.Get();
    // A bulb with a single slot is logged by ChangeMaterial and keeps its material, while the
    // button and visuals still change.
    if (ChangeMultiMaterial* bulb = bulbMatChanger.Get()) bulb->ChangeMaterial(1, m);
    if (MeshRenderer* button = buttonMeshRenderer.Get()) button->SetSharedMaterial(m);
    Entity* target = on ? buttonOnPos.Get() : buttonOffPos.Get();
    if (Entity* button = buttonTrans.Get(); button && target) {
        button->GetTransform().SetPosition(target->GetTransform().GetPosition());
    }
    if (Entity* visuals = onVisuals.Get()) visuals->SetActive(on);
    On = on;
}

void MultiSwitchDoor::OnEnable() {
    // The listeners stay for the door's whole life; adding them again after a disable would
    // turn each switch on and click twice.
    if (listening_) return;
    MultiTriggerEvent* group = multiTrigger.Get();
    if (!group) {
        Log::Error(
            fmt::format("MultiSwitchDoor on \"{}\" has no multiTrigger.", GetEntity().GetPath()));
        return;
    }
    // Set only after a group was found, so a door enabled without one tries again the next time it
    // is enabled.
    listening_ = true;
    group->OnSuccess.AddListener(this, [this](int i) { OnSwitchActivated(i); });
    group->OnAllSuccess.AddListener(this, [this] { OnAllSwitchesActivated(); });
    group->OnFail.AddListener(this, [this] { OnAllSwitchesFailed(); });
}

void MultiSwitchDoor::Start() {
    const MultiTriggerEvent* group = multiTrigger.Get();
    // With three triggers and two switches, index 2 lights nothing and plays no click, yet the
    // group still needs that trigger before the door opens.
    if (group && group->GetTriggers().size() > switches.size()) {
        Log::Warning(
            fmt::format("MultiSwitchDoor on \"{}\" has {} switches for {} triggers; the "
                        "triggers without a switch light nothing.",
                        GetEntity().GetPath(), switches.size(), group->GetTriggers().size()));
    }
}

void MultiSwitchDoor::OnSwitchActivated(int switchIndex) {
    if (switchIndex < 0 || switchIndex >= static_cast<int>(switches.size())) return;
    switches[switchIndex].Switch(true);
    SFXPlayer::Play(buttonClickSFX, false);
}

void MultiSwitchDoor::OnAllSwitchesActivated() {
    if (Animator* animator = doorAnimator.Get()) animator->SetTrigger("Open");
    SFXPlayer::Play(allSuccessSFX, false);
}

void MultiSwitchDoor::OnAllSwitchesFailed() {
    for (DoorSwitch& s : switches) {
        if (s.On) s.Switch(false);
    }
    SFXPlayer::Play(failSFX, false);
}

}  // namespace nw
