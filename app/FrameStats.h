#pragma once
// Frame timings of a run: how long the engine's frame (logic) and the drawing took, and how
// many frames went by per second of wall-clock time.

#include <cstdint>
#include <string>

namespace nw {

class FrameStats {
public:
    // Starts an empty period at wall-clock time now (seconds, any steady origin).
    explicit FrameStats(double now = 0);

    // Adds one frame: its logic time and, when it was drawn, its render time (milliseconds).
    void AddFrame(double logicMs, double renderMs, bool rendered);
    // Wall-clock time the period began at.
    double GetStart() const { return start_; }
    // Frames added since the period began.
    std::uint64_t GetFrameCount() const { return frames_; }
    // Mean logic time per frame in milliseconds (0 without frames).
    double GetMeanLogicMs() const;
    // One line: "stats: frames N, logic L ms/frame (max M), render R ms/frame (max Q), F fps";
    // the render part reads "render none" when no frame was drawn. now ends the period for the
    // frame rate.
    std::string FormatLine(double now) const;
    // Begins a new, empty period at now.
    void Reset(double now);

private:
    double start_ = 0;
    std::uint64_t frames_ = 0;
    double logicSum_ = 0;
    double logicMax_ = 0;
    std::uint64_t rendered_ = 0;
    double renderSum_ = 0;
    double renderMax_ = 0;
};

}  // namespace nw
