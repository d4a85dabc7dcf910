#pragma once
// Plays a solver plan with the joystick and the hack button, frame by frame, and writes down
// every pointer event it gives as an input-script line, so the run can be replayed exactly
// with `nightwire --input`. Each frame it gives at most one press, move or release, the
// events a script line of that frame would give.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/GameEvent.h"
#include "platform/input/PointerProvider.h"
#include "tools/levelcheck/RoutePlanner.h"

namespace nw {

class Player;

struct PlanStep {
    enum class Kind {
        Hold,    // hold the joystick in direction for good
        Follow,  // walk route, on time
        Hack,    // let go, tap the hack button, wait for the hack (and drive a remote car)
        Stand,   // let go and stand for frames
    };
    Kind kind = Kind::Stand;
    Vector2 direction{0, 1};  // Hold: x is world x, y is world z
    std::vector<RoutePoint> route;
    int frames = 0;
};

class PlanPointer final : public PointerProvider {
public:
    // The joystick is pressed here and pushed kJoystickReach pixels toward the direction.
    static constexpr int kJoystickX = 540;
    static constexpr int kJoystickY = 600;
    static constexpr int kJoystickReach = 200;

    explicit PlanPointer(std::vector<PlanStep> plan) : plan_(std::move(plan)) {}

    void CollectEvents(double gameTime, std::vector<PointerEvent>& out) override;

    // Every step is done (the pointer is then up).
    bool IsDone() const { return step_ >= plan_.size() && !down_; }
    // Frame at which the plan was done, or -1.
    int GetDoneFrame() const { return doneFrame_; }
    // A step could not be carried out (no hack button came, a hack never finished).
    bool HasStepFailed() const { return stepFailed_; }
    // The script lines given so far.
    const std::vector<std::string>& GetLines() const { return lines_; }
    // The player's position at each frame seen (the route actually walked).
    const std::vector<Vector3>& GetTrack() const { return track_; }

private:
    void Press(double time, std::vector<PointerEvent>& out);
    void Point(double time, const Vector2& direction, std::vector<PointerEvent>& out);
    void Release(double time, std::vector<PointerEvent>& out);
    void Tap(double time, const Vector2& at, std::vector<PointerEvent>& out);
    void AddLine(double time, const std::string& text);
    void NextStep(int frame);
    // Returns true when it gave an event this frame.
    bool RunFollow(const PlanStep& s, int frame, double time, const Vector3& pos,
                   std::vector<PointerEvent>& out);
    bool RunHack(int frame, double time, Player& player, std::vector<PointerEvent>& out);

    std::vector<PlanStep> plan_;
    std::size_t step_ = 0;
    int stepStart_ = -1;  // frame the current step began
    int phase_ = 0;       // stage within a hack step
    int phaseStart_ = 0;
    bool down_ = false;
    bool movedSinceDown_ = false;
    Vector2 pointed_{0};  // last pixel offset given
    int doneFrame_ = -1;
    bool stepFailed_ = false;
    bool hacked_ = false;
    bool released_ = false;
    // The step's listeners; they end with the step (or with the event they listen to).
    std::vector<EventConnection> connections_;
    std::vector<std::string> lines_;
    std::vector<Vector3> track_;
};

}  // namespace nw
