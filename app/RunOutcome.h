#pragma once
// The first outcome of a run's level play (won or lost), heard from the progression events,
// so that --until-outcome can end the run there and report it in the exit status.

#include "platform/core/GameEvent.h"

namespace nw {

class RunOutcome {
public:
    enum class Kind { None, Won, Lost };

    // Exit statuses of a run that waited for its outcome.
    static constexpr int kWonStatus = 0;
    static constexpr int kLostStatus = 3;
    static constexpr int kTimeUpStatus = 4;

    // Listens to level completed, game completed and level failed until destroyed.
    RunOutcome();
    RunOutcome(const RunOutcome&) = delete;
    RunOutcome& operator=(const RunOutcome&) = delete;

    // The first outcome since construction; later ones are ignored.
    Kind Get() const { return kind_; }
    bool IsDecided() const { return kind_ != Kind::None; }
    // 0 for a win, 3 for a loss, 4 when no outcome came.
    int GetExitStatus() const;

private:
    void Set(Kind kind) {
        if (kind_ == Kind::None) kind_ = kind;
    }
    Kind kind_ = Kind::None;
    EventConnection completed_;
    EventConnection gameCompleted_;
    EventConnection failed_;
};

}  // namespace nw
