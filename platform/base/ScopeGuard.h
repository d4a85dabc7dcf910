#pragma once
// Runs a clean-up when it goes out of scope, unless dismissed first. Inside a frame routine
// it also runs when the routine is stopped, since a stopped routine's frame is destroyed:
// clean-up that must happen however a routine ends belongs in one of these, not in a flag.

#include <utility>

namespace nw {

template <class CleanUp>
class ScopeGuard {
public:
    explicit ScopeGuard(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
    ~ScopeGuard() {
        if (armed_) cleanUp_();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    // The clean-up will not run.
    void Dismiss() { armed_ = false; }

private:
    CleanUp cleanUp_;
    bool armed_ = true;
};

}  // namespace nw
