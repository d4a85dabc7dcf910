/*
 * Steps the engine without drawing, timing each frame, until the length, a failure, a quit request
 * or a decided outcome ends the run.
 */
#include "app/HeadlessLoop.h"

#include <cstdio>

#include "app/FrameStats.h"
#include "app/RunLength.h"
#include "app/RunOutcome.h"
#include "app/WallClock.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

namespace nw {

int RunHeadlessLoop(Engine& engine, const RunOptions& options, const RunOutcome& outcome) {
    const RunLength length(
        options, options.untilOutcome ? kUntilOutcomeDefaultSeconds : kHeadlessDefaultSeconds);
    FrameStats stats(GetWallSeconds());
    int status = 0;
    for (std::uint64_t frame = 0; !length.IsOver(frame); ++frame) {
        const double start = GetWallSeconds();
        engine.RunFrame();
        // Passing false for rendered makes the timing line read "render none".
        stats.AddFrame((GetWallSeconds() - start) * 1000.0, 0.0, false);
        // Checked before the quit request, so a frame that does both still returns 1. Breaking
        // out, not returning, keeps the timing line.
        if (engine.HasFailed()) {
            std::fprintf(stderr, "nightwire: %s\n", engine.GetFailure().c_str());
            status = 1;
            break;
        }
        if (Application::IsQuitRequested()) break;
        if (options.untilOutcome && outcome.IsDecided()) break;
    }
    if (options.stats) std::printf("%s\n", stats.FormatLine(GetWallSeconds()).c_str());
    return status;
}

}  // namespace nw
