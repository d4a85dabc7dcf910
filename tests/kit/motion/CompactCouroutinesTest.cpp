/*
 * Compact routines are run on a host component while the engine's clock is stepped by frames or
 * seconds, and a recorder notes when start, exec and end are called. A routine runs up to its
 * first wait inside the call that starts it, so some results are checked before any frame has
 * passed. Completion means a last exec with 1 followed by end; a routine that is stopped or loses
 * its host gets neither.
 */
#include "kit/motion/CompactCouroutines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Records the call-backs of one routine: their order, the progress values and the frames.
struct Calls {
    // Holds "start", "exec" and "end" in the order of the calls; the three vectors below get one
    // entry for each exec.
    std::vector<std::string> order;
    std::vector<float> progress;
    std::vector<std::uint64_t> execFrames;
    std::vector<float> execTimes;
    std::uint64_t endFrame = 0;

    // The callbacks made here and below capture this, so the recorder must stay in place for as
    // long as the routine can call them.
    CompactCouroutines::Execution Execute() {
        return [this](float t) {
            order.push_back("exec");
            progress.push_back(t);
            execFrames.push_back(Time::GetFrameCount());
            execTimes.push_back(Time::GetTime());
        };
    }
    std::function<void()> OnStart() {
        return [this] { order.push_back("start"); };
    }
    std::function<void()> OnEnd() {
        return [this] {
            order.push_back("end");
            endFrame = Time::GetFrameCount();
        };
    }
};

class CompactCouroutinesTest : public ::testing::Test {
protected:
    // The entity owns the component, and host is a plain pointer to it that is no longer valid
    // once the entity is destroyed.
    void SetUp() override {
        engine.RunFrames(1);  // start from inside a running game clock
        host = Entity::Create("host").AddComponent<CompactCouroutines>();
    }
    TestEngine engine;
    CompactCouroutines* host = nullptr;
    Calls calls;
};

using Order = std::vector<std::string>;

TEST_F(CompactCouroutinesTest, DelayAndDurationThresholds) {
    struct Case {
        const char* label;
        float startAfter;
        float duration;
        bool withExecute;
        Order atStart;                // right after the routine is started
        std::vector<float> progress;  // execute values by then
        Order afterOneFrame;
    };
    // A delay or duration of 0.001 counts as none, so that delay starts at once, while 0.0011
    // waits until the next frame. Without a duration exec is called a single time, with 1. Without
    // an execute function the routine just waits, so a duration of 1 has not ended after one
    // frame.
    const Case cases[] = {
        {"nothing to wait", 0, 0, true, {"start", "exec", "end"}, {1}, {"start", "exec", "end"}},
        {"duration at threshold",
         0,
         0.001f,
         true,
         {"start", "exec", "end"},
         {1},
         {"start", "exec", "end"}},
        {"delay at threshold does not wait",
         0.001f,
         1,
         true,
         {"start", "exec"},
         {0},
         {"start", "exec", "exec"}},
        {"delay above threshold waits", 0.0011f, 1, true, {}, {}, {"start", "exec"}},
        {"delay then nothing", 0.0011f, 0, true, {}, {}, {"start", "exec", "end"}},
        {"no execute waits plainly", 0, 1, false, {"start"}, {}, {"start"}},
        {"no execute and no duration", 0, 0, false, {"start", "end"}, {}, {"start", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Calls record;
        // The null execute has to be passed as an empty function, since that is what selects the
        // plain wait.
        CompactCouroutines::StartCompactRoutine(*host, c.startAfter, c.duration,
                                                c.withExecute ? record.Execute() : nullptr,
                                                record.OnStart(), record.OnEnd());
        EXPECT_EQ(record.order, c.atStart);
        EXPECT_EQ(record.progress, c.progress);
        engine.RunFrames(1);
        EXPECT_EQ(record.order, c.afterOneFrame);
        // Some cases are still running here, and their callbacks point into record, which dies at
        // the end of this pass.
        host->StopAllRoutines();
    }
}

TEST_F(CompactCouroutinesTest, ProgressRunsFromExactlyZeroToExactlyOneOncePerFrame) {
    // Time and frame are taken before the start, because the first exec is expected in this very
    // frame.
    const float start = Time::GetTime();
    const std::uint64_t startFrame = Time::GetFrameCount();
    RoutineHandle h = host->StartRoutine(
        CompactCouroutines::CompactRoutine(0, 1, calls.Execute(), calls.OnStart(), calls.OnEnd()));
    // Half a second more than the duration leaves room for calls that wrongly follow the end.
    engine.RunSeconds(1.5f);

    EXPECT_FALSE(h.IsRunning());
    // Also guards the indexing below, which needs at least two entries.
    ASSERT_GE(calls.progress.size(), 50u);
    EXPECT_EQ(calls.order.front(), "start");
    EXPECT_EQ(calls.order.back(), "end");
    EXPECT_EQ(calls.progress.front(), 0.0f);
    EXPECT_EQ(calls.execFrames.front(), startFrame);
    EXPECT_EQ(calls.progress.back(), 1.0f);
    for (std::size_t i = 1; i < calls.progress.size(); ++i) {
        // One call per frame, each frame in turn, rising; only the last one reaches 1.
        EXPECT_EQ(calls.execFrames[i], calls.execFrames[i - 1] + 1) << i;
        EXPECT_GT(calls.progress[i], calls.progress[i - 1]) << i;
        if (i + 1 < calls.progress.size()) {
            EXPECT_LT(calls.progress[i], 1.0f) << i;
        }
    }
    // The final call comes in the first frame at or past the end time, with onEnd after it.
    EXPECT_GE(calls.execTimes.back(), start + 1);
    EXPECT_LT(calls.execTimes[calls.execTimes.size() - 2], start + 1);
    // The end comes in the frame of the last exec, not one later.
    EXPECT_EQ(calls.endFrame, calls.execFrames.back());
}

TEST_F(CompactCouroutinesTest, WithoutExecuteOnEndFollowsAPlainWait) {
    CompactCouroutines::StartCompactRoutine(*host, 0, 1, nullptr, calls.OnStart(), calls.OnEnd());
    // At 0.95 s the wait of 1 s is still open; the further 0.1 s brings the total to 1.05 s and
    // past it.
    engine.RunSeconds(0.95f);
    EXPECT_EQ(calls.order, Order{"start"});
    engine.RunSeconds(0.1f);
    EXPECT_EQ(calls.order, (Order{"start", "end"}));
}

TEST_F(CompactCouroutinesTest, StoppedEarlyMakesNoFurtherCalls) {
    struct Case {
        const char* label;
        // Takes both host and handle so that one signature fits all the ways to stop; each case
        // uses what it needs.
        std::function<void(CompactCouroutines&, RoutineHandle)> stop;
    };
    const Case cases[] = {
        {"handle stopped", [](CompactCouroutines& c, RoutineHandle h) { c.StopRoutine(h); }},
        {"all routines stopped", [](CompactCouroutines& c, RoutineHandle) { c.StopAllRoutines(); }},
        {"host deactivated",
         [](CompactCouroutines& c, RoutineHandle) { c.GetEntity().SetActive(false); }},
        {"host disabled", [](CompactCouroutines& c, RoutineHandle) { c.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Calls record;
        RoutineHandle h = host->StartRoutine(CompactCouroutines::CompactRoutine(
            0, 0.5f, record.Execute(), record.OnStart(), record.OnEnd()));
        // Five frames put the routine well inside its 0.5 s, with exec calls made and the end not
        // yet reached.
        engine.RunFrames(5);
        c.stop(*host, h);
        // Counted after the stop, so any later call shows as a difference.
        const std::size_t before = record.progress.size();
        // Switching the host back on must not revive the routine. For the two cases that stopped
        // it directly these calls change nothing.
        host->GetEntity().SetActive(true);
        host->SetEnabled(true);
        // One second is twice the routine's duration, so a survivor would have reached 1 and
        // called end by now.
        engine.RunSeconds(1);
        EXPECT_EQ(record.progress.size(), before);
        EXPECT_NE(record.progress.back(), 1.0f);
        EXPECT_EQ(record.order.back(), "exec");
    }
}

TEST_F(CompactCouroutinesTest, DestroyedHostEndsTheRoutineWithoutCompletion) {
    CompactCouroutines::StartCompactRoutine(*host, 0, 0.5f, calls.Execute(), calls.OnStart(),
                                            calls.OnEnd());
    engine.RunFrames(3);
    // The recorder belongs to the fixture and not to the host, so it can still be read after this.
    Destroy(&host->GetEntity());
    engine.RunSeconds(1);
    EXPECT_EQ(calls.order.back(), "exec");
    EXPECT_LT(calls.progress.back(), 1.0f);
}

}  // namespace
}  // namespace nw::test
