/*
 * Looks for a run that wins a level by playing candidate plans in fresh sessions. Solve bakes the
 * floor with the moving parts out of the way, tries holding the joystick in eight directions, and
 * then searches depth first. Each node of that search is a plan played from the level's start,
 * with the threats recorded after it; walks to the win area and to unused devices and plates are
 * planned on that recording. Impl carries what the candidates share: the frame budget, the count
 * and the first win, which stops the search.
 */
#include "tools/levelcheck/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "game/level/Player.h"
#include "platform/animation/StateMotion.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBaker.h"
#include "tools/levelcheck/CheckSession.h"
#include "tools/levelcheck/LevelMarks.h"
#include "tools/levelcheck/PlanPointer.h"
#include "tools/levelcheck/RoutePlanner.h"

namespace nw {

namespace {

// Frames and seconds are converted with this throughout, so it has to match the session's 1/60 s
// step.
constexpr int kFps = 60;
// Threats are recorded this long after a plan's end; later walks are not planned.
constexpr int kHorizonFrames = 45 * kFps;
// Frames the player stands on a plate, and how long a hack spot must stay safe.
constexpr int kPlateFrames = 30;
constexpr int kHackHoldFrames = 150;
// A held joystick that has not moved the player for this long is against a wall.
constexpr int kStuckFrames = 60;
// Depth limit of Search: a plan with five actions still gets its walk to the win area, but no
// sixth action.
constexpr int kMaxActions = 5;

// Rounds, since a time can fall just short of its frame: 0.99999 s gives 59.9994 and must be frame
// 60, not 59.
int FrameOf(double time) {
    return static_cast<int>(std::lround(time * kFps));
}

// What one played candidate leaves behind. planDoneFrame and planEndPos are set only in recording
// runs; -1 means that no recorded plan was finished.
struct RunInfo {
    RunOutcome::Kind outcome = RunOutcome::Kind::None;
    int endFrame = 0;
    int planDoneFrame = -1;
    Vector3 planEndPos{0};
    bool stepFailed = false;
    bool bootFailed = false;
    std::string error;
    std::vector<std::string> lines;
    std::vector<Vector3> track;
};

// Length in x and z, so height does not count: (0, 0) to (3, 4) adds 5. Fewer than two points give
// 0.
float TrackLength(const std::vector<Vector3>& track) {
    float len = 0;
    for (std::size_t i = 1; i < track.size(); ++i) {
        len += glm::length(Vector2(track[i].x - track[i - 1].x, track[i].z - track[i - 1].z));
    }
    return len;
}

}  // namespace

// State and steps of one Solve call. marks refers to the solver's own marks_, so what Solve reads
// into it outlives this struct.
struct LevelSolver::Impl {
    LevelSolver& owner;
    LevelMarks& marks;
    double budgetFrames = 0;
    double usedFrames = 0;
    int candidates = 0;
    std::optional<SolveResult> found;
    std::vector<std::uint8_t> plateZone;               // cells near any plate
    std::vector<std::vector<std::uint8_t>> plateNear;  // cells near each plate
    std::vector<std::uint8_t> winCells;                // cells well inside the win area

    explicit Impl(LevelSolver& o) : owner(o), marks(o.marks_) {}

    bool OverBudget() const { return usedFrames >= budgetFrames; }

    // Plays plan from the level's start. With record, the player is taken out of the level
    // when the plan is done and the threats are recorded for kHorizonFrames after.
    RunInfo Play(const std::vector<PlanStep>& plan, int maxFrames, ThreatSchedule* record,
                 bool stopWhenStuck = false) {
        RunInfo info;
        auto pointer = std::make_unique<PlanPointer>(plan);
        // The session takes the pointer over; this plain pointer is for reading the driver's
        // results and must not be used after the session ends.
        PlanPointer* driver = pointer.get();
        CheckSession session(owner.assetsDir_, owner.buildIndex_, std::move(pointer));
        if (!session.Boot(info.error)) {
            info.bootFailed = true;
            return info;
        }
        ++candidates;
        Entity* removed = nullptr;
        int stuckSince = 0;
        Vector3 lastPos(0);
        for (;;) {
            session.RunFrame();
            const int frame = FrameOf(session.GetTime());
            usedFrames += 1;
            info.endFrame = frame;
            if (session.HasFailed()) {
                info.error = session.GetEngine().GetFailure();
                break;
            }
            if (session.GetOutcome() != RunOutcome::Kind::None) {
                info.outcome = session.GetOutcome();
                break;
            }
            Player* player = session.GetScene().FindComponent<Player>();
            if (record) {
                // Happens once, when the plan is finished; a set removed then also means that
                // recording has begun. The player is switched off first, so the samples show the
                // threats without it.
                if (!removed && driver->GetDoneFrame() >= 0 && player) {
                    info.planDoneFrame = frame;
                    info.planEndPos = player->GetEntity().GetTransform().GetPosition();
                    removed = &player->GetEntity();
                    removed->SetActive(false);
                }
                if (removed && frame % ThreatSchedule::kSampleFrames == 0) {
                    record->Record(session.GetScene(), frame);
                }
                if (removed && frame >= info.planDoneFrame + kHorizonFrames) break;
            }
            if (stopWhenStuck && player) {
                const Vector3 p = player->GetEntity().GetTransform().GetPosition();
                if (p.y < -5.0f) break;  // walked off the floor
                // Measured from the last noted position, not the last frame, so slow creeping
                // counts as moving once it adds up to more than 0.01. A player last moving at
                // frame 200 ends the run at frame 261; up to frame 120 no run ends this way.
                if (glm::length(p - lastPos) > 0.01f) {
                    stuckSince = frame;
                    lastPos = p;
                } else if (frame - stuckSince > kStuckFrames && frame > 2 * kStuckFrames) {
                    break;
                }
            }
            // The budget is shared by all candidates, so it can end a run halfway, with no
            // outcome.
            if (frame >= maxFrames || OverBudget()) break;
        }
        info.stepFailed = driver->HasStepFailed();
        info.lines = driver->GetLines();
        info.track = driver->GetTrack();
        if (owner.trace_) {
            const char* outcome = info.outcome == RunOutcome::Kind::Won    ? "won"
                                  : info.outcome == RunOutcome::Kind::Lost ? "lost"
                                                                           : "no outcome";
            owner.trace_(fmt::format(
                "candidate {}: {} step(s){}, {} at {:.2f} s{}{}", candidates, plan.size(),
                record ? " (recording threats)" : "", outcome, info.endFrame / double(kFps),
                info.stepFailed ? ", a step failed" : "",
                info.planDoneFrame >= 0
                    ? fmt::format(", plan done at {:.2f} s", info.planDoneFrame / double(kFps))
                    : ""));
        }
        return info;
    }

    // Marks the walkable cells inside the box shrunk by inset. If there are none it tries the
    // plain box, then one grown by 0.25: a box 0.5 wide is empty at inset 0.3, so its full size is
    // used. If that fails too, the cells all stay 0.
    std::vector<std::uint8_t> CellsIn(const MarkBox& box, float inset) const {
        const LevelGrid& grid = owner.grid_;
        std::vector<std::uint8_t> cells(static_cast<std::size_t>(grid.GetCellCount()), 0);
        for (float in : {inset, 0.0f, -0.25f}) {
            bool any = false;
            for (int c = 0; c < grid.GetCellCount(); ++c) {
                const Vector3 p = grid.GetCenter(c);
                if (grid.IsWalkable(c) && box.Contains(p.x, p.z, in)) {
                    cells[c] = 1;
                    any = true;
                }
            }
            if (any) break;
        }
        return cells;
    }

    // Setting found is what ends the search. A win at frame 750 is stored as 12.5 s.
    void Win(const RunInfo& run, SolveResult::Verdict verdict, std::string description) {
        SolveResult r;
        r.verdict = verdict;
        r.scriptLines = run.lines;
        r.track = run.track;
        r.winSeconds = static_cast<double>(run.endFrame) / kFps;
        r.routeLength = TrackLength(run.track);
        r.description = std::move(description);
        found = std::move(r);
    }

    bool TryStraight() {
        const char* names[] = {"up",   "up-right",  "right", "down-right",
                               "down", "down-left", "left",  "up-left"};
        for (int i = 0; i < 8 && !OverBudget(); ++i) {
            // Steps of 45 degrees from +z, in the order of names: i = 2 gives (1, 0), which is
            // right.
            const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
            PlanStep hold;
            hold.kind = PlanStep::Kind::Hold;
            hold.direction = Vector2(std::sin(a), std::cos(a));
            RunInfo run =
                Play({hold}, static_cast<int>(owner.candidateSeconds_ * kFps), nullptr, true);
            if (run.outcome == RunOutcome::Kind::Won) {
                Win(run, SolveResult::Verdict::TriviallyWon,
                    fmt::format("holding the joystick {} wins", names[i]));
                return true;
            }
        }
        return false;
    }

    // A point in the search: a plan and, once Record has played it, the frame and place it ends at
    // and the threats from there on. used holds action numbers as counted in Search.
    struct Node {
        std::vector<PlanStep> plan;
        std::vector<int> used;
        std::string description;
        int frame = 0;
        Vector3 pos{0};
        std::unique_ptr<ThreatSchedule> threats;
    };

    // Plays node's plan with the threat recording; false when the plan itself fails.
    bool Record(Node& node) {
        // The whole plan is played again from the level's start. The frame limit is out of
        // practical reach, so the horizon or the budget ends the run; a win or loss on the way
        // counts as failure too.
        node.threats = std::make_unique<ThreatSchedule>(owner.grid_);
        std::vector<PlanStep> plan = node.plan;
        RunInfo run = Play(plan, 1 << 30, node.threats.get());
        if (run.outcome != RunOutcome::Kind::None || run.planDoneFrame < 0 || run.stepFailed) {
            return false;
        }
        node.frame = run.planDoneFrame;
        node.pos = run.planEndPos;
        return true;
    }

    // Sets up a walk from where the node's plan ended. Plates are avoided at first, so that a walk
    // does not set one off in passing; then the exceptions are cleared: the plate aimed at, plates
    // around the start, the start cell and the goal. The copy of plateZone has to come before the
    // clearing.
    RouteRequest Request(const Node& node, std::vector<std::uint8_t> goal, int hold,
                         const std::vector<std::uint8_t>* ownPlate) const {
        RouteRequest req;
        req.startCell = owner.grid_.CellAt(node.pos.x, node.pos.z);
        req.startFrame = node.frame;
        req.goal = std::move(goal);
        req.avoid = plateZone;
        if (ownPlate) {
            for (std::size_t c = 0; c < req.avoid.size(); ++c) {
                if ((*ownPlate)[c]) req.avoid[c] = 0;
            }
        }
        // A walk may always leave the plate it starts on.
        for (const auto& near : plateNear) {
            if (req.startCell < 0 || !near[req.startCell]) continue;
            for (std::size_t c = 0; c < near.size(); ++c) {
                if (near[c]) req.avoid[c] = 0;
            }
        }
        if (req.startCell >= 0) req.avoid[req.startCell] = 0;
        for (std::size_t c = 0; c < req.avoid.size(); ++c) {
            if (req.goal[c]) req.avoid[c] = 0;
        }
        req.holdFrames = hold;
        req.lastFrame = node.frame + kHorizonFrames;
        return req;
    }

    static PlanStep Follow(std::vector<RoutePoint> route) {
        PlanStep s;
        s.kind = PlanStep::Kind::Follow;
        s.route = std::move(route);
        return s;
    }

    // Expects a node that Record has filled. It tries the win area first, then one more action per
    // child, calling itself on each child that records well. found is tested again in the loop, so
    // one win unwinds all levels.
    void Search(Node& node, int depth) {
        if (found || OverBudget()) return;
        RoutePlanner planner(owner.grid_, *node.threats);
        // The win area from here.
        auto route = planner.Plan(Request(node, winCells, 0, nullptr));
        if (owner.trace_ && !route)
            owner.trace_("no safe walk to the win area from " + node.description);
        if (route) {
            std::vector<PlanStep> plan = node.plan;
            const int end = route->back().frame;
            plan.push_back(Follow(*route));
            PlanStep stand;
            // A last step of one second at the goal. The run may go 240 frames past the planned
            // arrival: one due at frame 600 stops by 840. Without a win the search goes on below.
            stand.frames = kFps;
            plan.push_back(stand);
            RunInfo run = Play(plan, end + 4 * kFps, nullptr);
            if (run.outcome == RunOutcome::Kind::Won) {
                Win(run, SolveResult::Verdict::Won, node.description + "walk to the win area");
                return;
            }
        }
        if (depth >= kMaxActions) return;
        // Then each device or plate not used yet, nearest first.
        const int devices = static_cast<int>(marks.devices.size());
        const int total = devices + static_cast<int>(marks.plates.size());
        std::vector<std::pair<float, int>> order;
        // Devices come first in the numbering, then plates: with 2 devices, a = 3 is plates[1].
        for (int a = 0; a < total; ++a) {
            if (std::find(node.used.begin(), node.used.end(), a) != node.used.end()) continue;
            const MarkBox& box = a < devices ? marks.devices[a] : marks.plates[a - devices];
            const Vector3 c = (box.min + box.max) * 0.5f;
            order.push_back({glm::length(Vector2(c.x - node.pos.x, c.z - node.pos.z)), a});
        }
        // Straight-line distance; ties go to the lower action number, so the order does not depend
        // on chance.
        std::sort(order.begin(), order.end());
        for (const auto& [distance, a] : order) {
            if (found || OverBudget()) return;
            const bool device = a < devices;
            const MarkBox& box = device ? marks.devices[a] : marks.plates[a - devices];
            std::vector<std::uint8_t> cells = CellsIn(box, device ? 0.6f : 0.3f);
            // A plate walk has to lift the avoidance of its own plate; a device spot needs the
            // longer hold, 150 frames against 30.
            auto route = planner.Plan(Request(node, cells, device ? kHackHoldFrames : kPlateFrames,
                                              device ? nullptr : &plateNear[a - devices]));
            if (!route) {
                if (owner.trace_) owner.trace_("no safe walk to " + box.name);
                continue;
            }
            Node child;
            child.plan = node.plan;
            child.plan.push_back(Follow(*route));
            PlanStep act;
            act.kind = device ? PlanStep::Kind::Hack : PlanStep::Kind::Stand;
            act.frames = kPlateFrames;
            child.plan.push_back(act);
            child.used = node.used;
            child.used.push_back(a);
            child.description =
                node.description + fmt::format("{} {}, ", device ? "hack at" : "step on", box.name);
            // Record fills in the frame, position and threats the child's search starts from; a
            // child that fails is dropped.
            if (!Record(child)) continue;
            Search(child, depth + 1);
        }
    }
};

LevelSolver::LevelSolver(std::string assetsDir, int buildIndex, double budgetSeconds,
                         double candidateSeconds)
    : assetsDir_(std::move(assetsDir)),
      buildIndex_(buildIndex),
      budgetSeconds_(budgetSeconds),
      candidateSeconds_(candidateSeconds) {}

SolveResult LevelSolver::Solve() {
    const auto start = std::chrono::steady_clock::now();
    Impl impl(*this);
    impl.budgetFrames = budgetSeconds_ * kFps;
    SolveResult result;

    // The floor plan with every door open, and the level's marks.
    {
        CheckSession session(assetsDir_, buildIndex_);
        std::string error;
        if (!session.Boot(error)) {
            result.verdict = SolveResult::Verdict::Broken;
            result.description = error;
            return result;
        }
        Scene& scene = session.GetScene();
        // Read before the moving parts are switched off for the bake, so the doors are still there
        // to be marked. The switching does not reach the candidates, which load the level afresh.
        impl.marks = LevelMarks::Read(scene);
        for (StateMotion* motion : scene.FindComponents<StateMotion>()) {
            if (Entity* part = motion->part.Get()) part->SetActive(false);
        }
        NavMeshBaker defaults;
        const NavMeshBaker* baker = scene.FindComponent<NavMeshBaker>();
        std::unique_ptr<NavMesh> mesh = (baker ? *baker : defaults).Bake(scene, error);
        if (!mesh || !impl.marks.hasWinArea) {
            result.verdict = SolveResult::Verdict::Broken;
            result.description =
                mesh ? "the level has no win area" : "no navigation mesh: " + error;
            return result;
        }
        grid_.Build(*mesh);
    }
    // Sized by the grid, so this has to follow Build. The zone joins all plates, while plateNear
    // keeps one entry per plate, at the same index as marks.plates.
    impl.plateZone.assign(static_cast<std::size_t>(grid_.GetCellCount()), 0);
    for (const MarkBox& plate : impl.marks.plates) {
        std::vector<std::uint8_t> near = impl.CellsIn(plate, -0.5f);
        for (std::size_t c = 0; c < near.size(); ++c) impl.plateZone[c] |= near[c];
        impl.plateNear.push_back(std::move(near));
    }
    impl.winCells = impl.CellsIn(impl.marks.winArea, 0.4f);

    if (!impl.TryStraight()) {
        Impl::Node root;
        PlanStep settle;
        settle.frames = 2;
        root.plan.push_back(settle);
        if (impl.Record(root)) {
            // A copy, because Search still plans on root.threats.
            baseThreats_ = std::make_unique<ThreatSchedule>(*root.threats);
            impl.Search(root, 0);
        }
    }
    if (!baseThreats_) {
        // The sight map still wants the threats of the level left to itself.
        Impl::Node root;
        PlanStep settle;
        settle.frames = 2;
        root.plan.push_back(settle);
        const double saved = impl.budgetFrames;
        // The budget may be used up by now, so this run gets its own: 2700 + 600 = 3300 frames
        // from here. They still count in the simulated seconds reported.
        impl.budgetFrames = impl.usedFrames + kHorizonFrames + 10 * kFps;
        if (impl.Record(root)) baseThreats_ = std::move(root.threats);
        impl.budgetFrames = saved;
    }
    if (impl.found) {
        result = *impl.found;
    } else {
        // Also the verdict when the search ran out of actions with budget left.
        result.verdict = SolveResult::Verdict::Unproven;
        result.description = "no winning plan found within the budget";
    }
    result.candidates = impl.candidates;
    result.simulatedSeconds = impl.usedFrames / kFps;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace nw
