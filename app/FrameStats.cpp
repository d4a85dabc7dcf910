/*
 * Accumulates sums and maxima as frames are added and turns them into means and a frame rate only
 * when asked.
 */
#include "app/FrameStats.h"

#include <algorithm>

#include <fmt/format.h>

namespace nw {

FrameStats::FrameStats(double now) : start_(now) {}

void FrameStats::AddFrame(double logicMs, double renderMs, bool rendered) {
    ++frames_;
    logicSum_ += logicMs;
    logicMax_ = std::max(logicMax_, logicMs);
    // Undrawn frames stay out of the render figures, so the render mean divides by drawn frames
    // alone.
    if (!rendered) return;
    ++rendered_;
    renderSum_ += renderMs;
    renderMax_ = std::max(renderMax_, renderMs);
}

double FrameStats::GetMeanLogicMs() const {
    return frames_ ? logicSum_ / static_cast<double>(frames_) : 0.0;
}

std::string FrameStats::FormatLine(double now) const {
    std::string render = "render none";
    if (rendered_) {
        render = fmt::format("render {:.2f} ms/frame (max {:.2f})",
                             renderSum_ / static_cast<double>(rendered_), renderMax_);
    }
    const double elapsed = now - start_;
    // 120 frames over 2 seconds give 60.0; a period with no elapsed time reports 0 instead of
    // dividing by zero.
    const double fps = elapsed > 0 ? static_cast<double>(frames_) / elapsed : 0.0;
    return fmt::format("stats: frames {}, logic {:.2f} ms/frame (max {:.2f}), {}, {:.1f} fps",
                       frames_, GetMeanLogicMs(), logicMax_, render, fps);
}

void FrameStats::Reset(double now) {
    *this = FrameStats(now);
}

}  // namespace nw
