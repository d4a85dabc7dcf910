#pragma once
// Pointer provider that replays an input script against run time. An event takes effect in
// the first frame whose run time is at least its time; events due together go in file
// order. "tap @NAME" is resolved through UiHooks when it falls due.

#include <cstddef>
#include <optional>

#include "platform/input/InputScript.h"
#include "platform/input/PointerProvider.h"

namespace nw {

class ScriptedPointerSource final : public PointerProvider {
public:
    explicit ScriptedPointerSource(InputScript script);

    // Appends the events due by gameTime, plus this frame's step of a running drag.
    void CollectEvents(double gameTime, std::vector<PointerEvent>& out) override;
    // True when every event has been handed out and no drag is still moving.
    bool IsFinished() const;
    const InputScript& GetScript() const { return script_; }

private:
    struct DragMotion {
        Vector2 from{0};
        Vector2 to{0};
        double duration = 0;
        double startTime = 0;  // game time of the frame of the press
    };

    InputScript script_;
    std::size_t next_ = 0;
    std::optional<DragMotion> drag_;
};

}  // namespace nw
