#pragma once
// A trigger volume's sensor: turns the physics trigger call-backs of its entity into events,
// filtered by the layer of the other collider's own entity against a 32-bit layer mask (bit n
// set accepts layer n; bit 31 is an ordinary layer bit). The mask is tested at every call, so a
// collider whose layer was dropped from the mask while inside raises no OnExit.

#include <cstdint>

#include "game/triggers/TriggerEvents.h"
#include "platform/core/Component.h"

namespace nw {

class CustomTrigger : public Component {
public:
    // An accepted collider entered the volume.
    TriggerEnterEvent OnEnter;
    // An accepted collider is inside the volume (each physics step).
    TriggerStayEvent OnStay;
    // An accepted collider left the volume.
    TriggerExitEvent OnExit;

    // Replaces the layer mask.
    void SetLayers(std::uint32_t newLM) { layers = newLM; }
    // The layer mask.
    std::uint32_t GetLayers() const { return layers; }
    // True when bit L of the mask is set, L being the layer of collider's own entity.
    bool Accepts(const Collider& collider) const;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    friend void RegisterGameTriggersTypes();

    std::uint32_t layers = 0;
};

}  // namespace nw
