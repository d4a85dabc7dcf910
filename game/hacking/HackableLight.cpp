/*
 * Shortens the sight of guards in a trigger volume while the device is hacked and restores it
 * afterwards. Trigger events cover guards who cross the boundary, and an overlap query covers
 * those already inside when the hack starts or ends. Both paths end in SetVisionDistance.
 */
#include "game/hacking/HackableLight.h"

#include "game/guards/Enemy.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace nw {

namespace {

// A null collider and a collider without an Enemy both give nullptr, so callers need one test.
Enemy* EnemyOf(Collider* collider) {
    return collider ? collider->GetEntity().GetComponent<Enemy>() : nullptr;
}

}  // namespace

void HackableLight::OnEnable() {
    Hackable::OnEnable();
    if (CustomTrigger* area = trigger.Get()) {
        enterConnection_ = area->OnEnter.Connect(this, [this](Collider* c) { OnEnter(c); });
        exitConnection_ = area->OnExit.Connect(this, [this](Collider* c) { OnExit(c); });
    }
}

void HackableLight::OnDisable() {
    Hackable::OnDisable();
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
}

void HackableLight::HackAction() {
    Hackable::HackAction();
    SetVisionInArea(true);
}

void HackableLight::TurnOff() {
    Hackable::TurnOff();
    SetVisionInArea(false);
}

void HackableLight::OnEnter(Collider* other) {
    if (!IsHacked()) return;
    if (Enemy* enemy = EnemyOf(other)) enemy->SetVisionDistance(true);
}

void HackableLight::OnExit(Collider* other) {
    // A guard leaving after the turn-off needs nothing here, as TurnOff has already reset those
    // inside.
    if (!IsHacked()) return;
    if (Enemy* enemy = EnemyOf(other)) enemy->SetVisionDistance(false);
}

void HackableLight::SetVisionInArea(bool shortDistance) {
    CustomTrigger* area = trigger.Get();
    if (!area) return;
    // The query gets half the scale: a scale of 4 reaches 2 units either side of the centre.
    const Transform& t = area->GetEntity().GetTransform();
    // The area's box is its entity's own extent: unit cube scaled by the local scale.
    const auto hits = Physics::OverlapBox(t.GetPosition(), t.GetLocalScale() * 0.5f,
                                          t.GetRotation(), area->GetLayers());
    for (Collider* collider : hits) {
        if (Enemy* enemy = EnemyOf(collider)) enemy->SetVisionDistance(shortDistance);
    }
}

}  // namespace nw
