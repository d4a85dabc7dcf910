#pragma once
// Marks the entity the player hears from: while it is active and enabled, the audio
// device's listener follows its world position and rotation (updated at the end of each
// frame). With several listeners the first one enabled is used and a warning is logged.

#include "platform/core/Component.h"

namespace nw {

class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nw
