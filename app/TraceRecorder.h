#pragma once
// Feeds the run trace with what the engine itself sees: every scene loaded and every line
// of the engine's log. Other events are emitted where they happen.

#include <cstdint>

#include "platform/core/GameEvent.h"

namespace nw {

class TraceRecorder {
public:
    // Starts recording; call before the engine boots so the first scene is seen.
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

private:
    std::uint64_t logSink_ = 0;
    EventConnection sceneLoaded_;
};

}  // namespace nw
