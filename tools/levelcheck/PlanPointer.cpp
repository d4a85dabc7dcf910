/*
 * Turns a plan's steps into touch events, one frame at a time, and logs a matching script line for
 * each action. CollectEvents takes the frame number from the game time, notes the player's
 * position and runs the current step, which either gives an event or hands over through NextStep.
 * Steps share one joystick state, so a step may begin with the stick still held by the step before
 * and must let go itself if it needs to. Hack steps also listen to game events, whose handlers
 * only set flags that a later frame reads.
 */
#include "tools/levelcheck/PlanPointer.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "game/guards/Enemy.h"
#include "game/hacking/Hackable.h"
#include "game/hacking/RemoteControlledObject.h"
#include "game/level/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/UiHooks.h"

namespace nw {

namespace {

// How far ahead on its route the walk aims, and how close counts as there.
constexpr int kLeadFrames = 8;
constexpr float kCloseEnough = 0.12f;
// Waits for the hack button and for a hack to finish, and for a driven car.
constexpr int kButtonWaitFrames = 180;
constexpr int kHackWaitFrames = 360;
constexpr int kDriveFrames = 900;
// Directions closer than this to the last one given are not worth a script line.
constexpr float kTurnPixels = 6.0f;

PointerEvent MakeEvent(PointerEvent::Type type, const Vector2& position, bool hasPosition = true) {
    PointerEvent e;
    e.type = type;
    e.position = position;
    e.hasPosition = hasPosition;
    e.kind = PointerKind::Touch;
    return e;
}

Vector2 Xz(const Vector3& p) {
    return Vector2(p.x, p.z);
}

}  // namespace

// Rounding down keeps the line from falling after its frame: frame 100 is at 1.666667 s and is
// written as 1.6666, while 1.6667 would only be due one frame later.
void PlanPointer::AddLine(double time, const std::string& text) {
    // At or just before this frame's time, and after the previous frame's: due in this frame.
    const double t = std::floor(time * 10000.0) / 10000.0;
    lines_.push_back(fmt::format("{:.4f} {}", t, text));
}

// Presses at the stick's centre, which gives no direction yet; that takes a Point in a later
// frame. Clearing movedSinceDown_ makes that first Point go out however small its offset.
void PlanPointer::Press(double time, std::vector<PointerEvent>& out) {
    const Vector2 at(kJoystickX, kJoystickY);
    out.push_back(MakeEvent(PointerEvent::Type::Down, at));
    AddLine(time, fmt::format("down {} {}", kJoystickX, kJoystickY));
    down_ = true;
    movedSinceDown_ = false;
    pointed_ = Vector2(0);
}

// Expects a direction of unit length. Offsets are rounded to whole pixels so that the live event
// and the integers in the script line agree: (0.6, 0.8) gives offset (120, 160) and the point 660,
// 760.
void PlanPointer::Point(double time, const Vector2& direction, std::vector<PointerEvent>& out) {
    const Vector2 offset(std::round(direction.x * kJoystickReach),
                         std::round(direction.y * kJoystickReach));
    // Compares with the last offset sent, not the last one asked for, so a slow turn adds up until
    // it is sent. At a reach of 200 pixels, 6 pixels is a turn of about 1.7 degrees.
    if (movedSinceDown_ && glm::length(offset - pointed_) < kTurnPixels) return;
    const Vector2 at(kJoystickX + offset.x, kJoystickY + offset.y);
    out.push_back(MakeEvent(PointerEvent::Type::Move, at));
    AddLine(time, fmt::format("move {} {}", static_cast<int>(at.x), static_cast<int>(at.y)));
    pointed_ = offset;
    movedSinceDown_ = true;
}

void PlanPointer::Release(double time, std::vector<PointerEvent>& out) {
    out.push_back(MakeEvent(PointerEvent::Type::Up, Vector2(0), false));
    AddLine(time, "up");
    down_ = false;
}

// Leaves down_ alone, so the joystick must be released before this. The script line names the
// button instead of its pixels.
void PlanPointer::Tap(double time, const Vector2& at, std::vector<PointerEvent>& out) {
    out.push_back(MakeEvent(PointerEvent::Type::Down, at));
    out.push_back(MakeEvent(PointerEvent::Type::Up, at));
    AddLine(time, "tap @HackButton");
}

// Clearing the connections ends the old step's listeners. CollectEvents compares stepStart_ with
// the current frame to see that a step has just been handed over.
void PlanPointer::NextStep(int frame) {
    connections_.clear();
    ++step_;
    stepStart_ = frame;
    phase_ = 0;
    phaseStart_ = frame;
}

// Steers toward a point that moves along the route with time, so a late player catches up and an
// early one waits. The route must not be empty.
bool PlanPointer::RunFollow(const PlanStep& s, int frame, double time, const Vector3& pos,
                            std::vector<PointerEvent>& out) {
    const RoutePoint& last = s.route.back();
    const float toEnd = glm::length(Xz(last.position) - Xz(pos));
    // Arriving early does not end the step, since the next one counts on the planned time. A
    // player who is still not there 120 frames (2 s) after the planned arrival moves on to the
    // next step anyway.
    if ((frame >= last.frame && toEnd < 0.2f) || frame > last.frame + 120) {
        NextStep(frame);
        return false;
    }
    // The route's point kLeadFrames ahead, between the two route points around that frame.
    const int at = frame + kLeadFrames;
    // Stays the target once the look-ahead has passed the last route point.
    Vector2 target = Xz(last.position);
    for (std::size_t i = 1; i < s.route.size(); ++i) {
        if (s.route[i].frame >= at) {
            const RoutePoint& a = s.route[i - 1];
            const RoutePoint& b = s.route[i];
            // Share of the way from a to b: at frame 100 the aim is frame 108, so points at frames
            // 106 and 109 give 2/3. Equal frames would divide by zero, hence the 1.
            const float u = b.frame > a.frame ? static_cast<float>(at - a.frame) /
                                                    static_cast<float>(b.frame - a.frame)
                                              : 1.0f;
            target = Xz(a.position) + (Xz(b.position) - Xz(a.position)) * std::clamp(u, 0.0f, 1.0f);
            break;
        }
    }
    const Vector2 d = target - Xz(pos);
    // Also handles planned waits: repeated route positions hold the target still, and the stick is
    // let go once the player reaches it.
    if (glm::length(d) < kCloseEnough) {
        if (down_) {
            Release(time, out);
            return true;
        }
        return false;
    }
    if (!down_) {
        Press(time, out);
        return true;
    }
    const std::size_t before = out.size();
    // Point drops small turns, so the size of out tells whether this frame's event was used.
    Point(time, glm::normalize(d), out);
    return out.size() != before;
}

// Runs in three phases across frames: tap the button, wait for the hack, then drive if a car can
// move. Timeouts set stepFailed_ and still go on to the next step.
bool PlanPointer::RunHack(int frame, double time, Player& player, std::vector<PointerEvent>& out) {
    Scene& scene = Engine::Get().GetActiveScene();
    switch (phase_) {
        case 0: {  // let go, then wait for the button
            if (down_) {
                Release(time, out);
                return true;
            }
            if (frame - phaseStart_ > kButtonWaitFrames) {
                stepFailed_ = true;
                NextStep(frame);
                return false;
            }
            std::optional<Vector2> button = UiHooks::ResolveName("HackButton");
            if (!button) return false;
            hacked_ = false;
            // Listens to every hackable, as the tap does not say which one it will hack.
            // Connecting before the tap means that no hack can finish unheard.
            for (Hackable* h : scene.FindComponents<Hackable>()) {
                connections_.push_back(h->OnHack.Connect([this] { hacked_ = true; }));
            }
            Tap(time, *button, out);
            phase_ = 1;
            phaseStart_ = frame;
            return true;
        }
        case 1: {  // stand until the hack is done
            if (!hacked_) {
                if (frame - phaseStart_ > kHackWaitFrames) {
                    stepFailed_ = true;
                    NextStep(frame);
                }
                return false;
            }
            // A remote car now listens to the joystick: drive it into the nearest guard.
            for (RemoteControlledObject* car : scene.FindComponents<RemoteControlledObject>()) {
                if (car->canMove) {
                    released_ = false;
                    connections_.push_back(
                        player.OnRemoteObjectReleased.Connect([this] { released_ = true; }));
                    phase_ = 2;
                    phaseStart_ = frame;
                    return false;
                }
            }
            NextStep(frame);
            return false;
        }
        default: {  // driving
            RemoteControlledObject* driven = nullptr;
            for (RemoteControlledObject* car : scene.FindComponents<RemoteControlledObject>()) {
                // With several movable cars, the last one found is driven.
                if (car->canMove) driven = car;
            }
            // The release event ends the drive normally; running out of the 900 frames (15 s)
            // counts as a failure. If the stick is down, this frame goes to letting go and the
            // step ends in the next.
            if (released_ || frame - phaseStart_ > kDriveFrames) {
                if (down_) {
                    Release(time, out);
                    return true;
                }
                if (!released_) stepFailed_ = true;
                NextStep(frame);
                return false;
            }
            // With no car to steer, lets go and waits for the release event or the timeout.
            if (!driven || !driven->controlledTransform) {
                if (down_) {
                    Release(time, out);
                    return true;
                }
                return false;
            }
            const Vector3 from = driven->controlledTransform->GetTransform().GetPosition();
            std::optional<Vector3> goal;
            // The nearest enabled enemy is chosen again each frame, by distance on the ground
            // plane, so the car follows guards as they move.
            for (Enemy* e : scene.FindComponents<Enemy>()) {
                if (!e->IsEnabled()) continue;
                const Vector3 p = e->GetEntity().GetTransform().GetPosition();
                if (!goal || glm::length(Xz(p) - Xz(from)) < glm::length(Xz(*goal) - Xz(from))) {
                    goal = p;
                }
            }
            if (!goal) return false;
            if (!down_) {
                Press(time, out);
                return true;
            }
            const Vector2 d = Xz(*goal) - Xz(from);
            // Normalizing a zero vector would give no usable direction.
            if (glm::length(d) < 1e-3f) return false;
            const std::size_t before = out.size();
            Point(time, glm::normalize(d), out);
            return out.size() != before;
        }
    }
}

void PlanPointer::CollectEvents(double gameTime, std::vector<PointerEvent>& out) {
    // Rounds to the nearest frame, as a time that lands just under a whole frame, such as 99.9999,
    // would otherwise be cut to 99.
    const int frame = static_cast<int>(std::lround(gameTime * 60.0));
    Engine* engine = Engine::TryGet();
    Player* player = engine ? engine->GetActiveScene().FindComponent<Player>() : nullptr;
    if (!player) return;
    const Vector3 pos = player->GetEntity().GetTransform().GetPosition();
    track_.push_back(pos);
    // The first step's clock starts at the first frame that has a player, not at construction.
    if (stepStart_ < 0) {
        stepStart_ = frame;
        phaseStart_ = frame;
    }
    // One event per frame at most; steps that finish without one hand over at once.
    for (int guard = 0; guard < 4 && step_ < plan_.size(); ++guard) {
        const PlanStep& s = plan_[step_];
        bool gave = false;
        switch (s.kind) {
            case PlanStep::Kind::Hold:
                if (!down_) {
                    Press(gameTime, out);
                } else {
                    Point(gameTime, s.direction, out);
                }
                // Hold never calls NextStep, so steps placed after it are not reached.
                return;
            case PlanStep::Kind::Follow:
                gave = RunFollow(s, frame, gameTime, pos, out);
                break;
            case PlanStep::Kind::Hack:
                gave = RunHack(frame, gameTime, *player, out);
                break;
            case PlanStep::Kind::Stand:
                if (down_) {
                    Release(gameTime, out);
                    // The frame spent letting go counts toward the stand, because stepStart_ is
                    // already set.
                    gave = true;
                } else if (frame - stepStart_ >= s.frames) {
                    NextStep(frame);
                }
                break;
        }
        // Stops unless a step was handed over in this very frame; only then may the next step act
        // at once.
        if (gave || (step_ < plan_.size() && stepStart_ != frame)) return;
    }
    // The release and the done mark fall in separate calls: if the plan ends with the stick down
    // in frame 500, it is released there and doneFrame_ becomes 501.
    if (step_ >= plan_.size()) {
        if (down_) {
            Release(gameTime, out);
        } else if (doneFrame_ < 0) {
            doneFrame_ = frame;
        }
    }
}

}  // namespace nw
