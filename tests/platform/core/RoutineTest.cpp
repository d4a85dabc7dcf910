/*
 * Holds frame routines and delayed calls by name to their rules of timing, stopping and failure. A
 * routine runs inside StartRoutine up to its first wait and is then resumed as the tests step the
 * engine; it leaves its traces in the component's own counters and lists, and its handle tells
 * whether it still runs. The Invoke test stands apart: it has no fixture, reaches its method
 * through the registered operation name and counts lines in the shared journal, which it therefore
 * has to clear.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

class Runner : public Recorder {
public:
    std::vector<float> times;
    int steps = 0;
    bool flag = false;

    Routine Timed(float seconds, int repeats) {
        for (int i = 0; i < repeats; ++i) {
            co_await WaitForSeconds(seconds);
            times.push_back(Time::GetTime());
        }
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        times.push_back(Time::GetTime());
    }
    // Starts the child as a routine of its own and waits on its handle, rather than co_awaiting
    // the Routine itself. The -1 can't be mistaken for a time, so its place in the list shows who
    // went first.
    Routine Parent(float childSeconds) {
        RoutineHandle child = StartRoutine(Timed(childSeconds, 1));
        co_await child;
        times.push_back(-1);
    }
    // With true the exception leaves the first run, inside StartRoutine; with false it comes while
    // the engine runs a frame. The co_await makes this a coroutine even when that branch is
    // skipped.
    Routine Throws(bool inFirstRun) {
        if (!inFirstRun) co_await NextFrame{};
        throw std::runtime_error("out of range");
    }
    Routine StopsItself() {
        ++steps;
        StopRoutine("self");
        ++steps;  // a stop takes effect at the next wait
        co_await NextFrame{};
        ++steps;  // never reached
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Entity& e = Entity::Create("runner");
        runner = e.AddComponent<Runner>();
        runner->quiet = true;
    }
    TestEngine engine;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, SecondsWaitsResumeInTheFirstFrameAtOrPastTheDeadline) {
    runner->StartRoutine(runner->Timed(0.5f, 2));
    // Long enough for both waits, which end near 0.5 and 1.0 seconds.
    engine.RunSeconds(1.2f);
    ASSERT_EQ(runner->times.size(), 2u);
    EXPECT_NEAR(runner->times[0], 0.5f, 1.0f / 60);
    EXPECT_NEAR(runner->times[1], 1.0f, 1.0f / 60);
    // The small allowance absorbs float rounding; apart from that, resuming early is a failure.
    EXPECT_GE(runner->times[0] + 1e-5f, 0.5f);
}

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    runner->StartRoutine(runner->Forever());
    EXPECT_EQ(runner->steps, 1);
    engine.RunFrames(3);
    // One step from the start and one for each of the three frames.
    EXPECT_EQ(runner->steps, 4);
}

TEST_F(RoutineTest, StopByHandleByNameAndStaleHandles) {
    RoutineHandle a = runner->StartRoutine(runner->Forever(), "loop");
    runner->StartRoutine(runner->Forever(), "loop");
    RoutineHandle c = runner->StartRoutine(runner->Forever(), "other");
    EXPECT_TRUE(a.IsRunning());
    runner->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    runner->StopRoutine(a);  // stale: nothing happens
    runner->StopRoutine("loop");
    // Reset after the stops, so that only steps made in the next two frames count.
    runner->steps = 0;
    engine.RunFrames(2);
    EXPECT_EQ(runner->steps, 2);  // only "other" is left
    EXPECT_TRUE(c.IsRunning());
    runner->StopAllRoutines();
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, ARoutineStartedInTheSlotOfANamedOneHasNoName) {
    // The most recently freed slot is taken first: the unnamed routine gets the named one's.
    runner->StopRoutine(runner->StartRoutine(runner->Forever(), "loop"));
    RoutineHandle unnamed = runner->StartRoutine(runner->Forever());
    // If the slot had kept its old name, this would stop the unnamed routine too.
    runner->StopRoutine("loop");
    EXPECT_TRUE(unnamed.IsRunning());
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponent) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    EXPECT_FALSE(h.IsRunning());
    runner->SetEnabled(true);
    // The previous handle has ended, so each way of stopping gets a newly started routine.
    h = runner->StartRoutine(runner->Forever());
    runner->GetEntity().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    runner->GetEntity().SetActive(true);
    h = runner->StartRoutine(runner->Forever());
    Destroy(&runner->GetEntity());
    engine.RunFrames(1);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentIsRefused) {
    // Has to exist before the start, or the refusal's message would be missed.
    LogCapture log;
    runner->SetEnabled(false);
    RoutineHandle h = runner->StartRoutine(runner->Forever(), "loop");
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(log.Contains("couldn't be started"));
}

TEST_F(RoutineTest, WaitUntilAndWaitingForAnotherRoutine) {
    runner->StartRoutine(runner->UntilFlag());
    engine.RunFrames(5);
    EXPECT_TRUE(runner->times.empty());
    runner->flag = true;
    // The condition is looked at again each frame, so one frame after the flag is set is enough.
    engine.RunFrames(1);
    ASSERT_EQ(runner->times.size(), 1u);

    runner->times.clear();
    runner->StartRoutine(runner->Parent(0.25f));
    // Runs about three frames past the child's 0.25 seconds, leaving both entries time to appear.
    engine.RunSeconds(0.3f);
    ASSERT_EQ(runner->times.size(), 2u);
    EXPECT_EQ(runner->times[1], -1);  // the parent resumed right after the child ended
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndEndsWhileTheOthersGoOn) {
    LogCapture log;
    RoutineHandle early = runner->StartRoutine(runner->Throws(true), "early");
    RoutineHandle late = runner->StartRoutine(runner->Throws(false));  // unnamed
    runner->StartRoutine(runner->Forever());
    // It threw inside StartRoutine, so it has ended and been logged before any frame runs.
    EXPECT_FALSE(early.IsRunning());
    EXPECT_TRUE(log.Contains("Frame routine early failed: out of range"));
    EXPECT_TRUE(late.IsRunning());
    engine.RunFrames(2);
    EXPECT_FALSE(late.IsRunning());
    // The two spaces are right: the empty name stands between them.
    EXPECT_TRUE(log.Contains("Frame routine  failed: out of range"));
    // One step at the start plus two frames: the failures cost the third routine no turn.
    EXPECT_EQ(runner->steps, 3);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineHandle self = runner->StartRoutine(runner->StopsItself(), "self");
    // Both increments before the wait happen inside StartRoutine, the second one after the stop.
    EXPECT_EQ(runner->steps, 2);
    EXPECT_FALSE(self.IsRunning());
    engine.RunFrames(3);
    EXPECT_EQ(runner->steps, 2);
}

// Routines whose waits end in the same frame but were queued in another order, or in
// other queues, than the one they were started in.
class Mixed : public Recorder {
public:
    std::vector<std::string> log;
    // Writes the tag with the current frame number, such as "a@2".
    void Mark(const std::string& tag) {
        log.push_back(tag + "@" + std::to_string(Time::GetFrameCount()));
    }
    Routine EndThenNext() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForEndOfFrame{};
            co_await NextFrame{};  // queued after the routines that waited in this frame's phase
            Mark("a");
        }
    }
    Routine EveryFrame() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            Mark("b");
        }
    }
    Routine Until() {
        co_await WaitUntil([] { return true; });
        Mark("c");
    }
    Routine Timed() {
        co_await WaitForSeconds(0.03f);
        Mark("t");
    }
};

TEST_F(RoutineTest, DueRoutinesResumeInStartOrderWhateverTheirQueueAndQueueingOrder) {
    auto* m = runner->GetEntity().AddComponent<Mixed>();
    m->quiet = true;
    m->StartRoutine(m->EndThenNext());
    m->StartRoutine(m->EveryFrame());
    m->StartRoutine(m->Until());
    m->StartRoutine(m->Timed());
    engine.RunFrames(4);  // 1/60 s a frame: the timed wait ends in frame 2
    // Take frame 2: "a" was queued at the end of frame 1, after "b" had queued itself again, and
    // "t" waits on a deadline (0.03 s lies between one frame, 0.0167 s, and two, 0.0333 s). They
    // still resume as a, b, t, the order they were started in. "a" spends frame 1 on its
    // end-of-frame wait, so its marks come one frame after those of "b".
    const std::vector<std::string> expected = {"b@1", "c@1", "a@2", "b@2",
                                               "t@2", "a@3", "b@3", "a@4"};
    EXPECT_EQ(m->log, expected);
}

class Caller : public Recorder {
public:
    void Tick() { Note("Tick@" + std::to_string(Time::GetFrameCount())); }
};

TEST(InvokeTest, DelayedAndRepeatingCallsByName) {
    RegisterRecorder();
    // Registration lasts for the process, so the flag keeps a repeated run of this test from
    // registering the type twice.
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterType<Caller, Recorder>("InvokeCaller").Op("Tick", &Caller::Tick);
    }
    TestEngine engine;
    Journal().clear();
    auto* c = Entity::Create("c").AddComponent<Caller>();
    c->quiet = false;
    engine.RunFrames(1);
    // Drops the life-cycle lines of the first frame.
    Journal().clear();
    // The first call is due after 0.1 s and the next ones 0.1 s apart, so 0.35 s covers those near
    // 0.1, 0.2 and 0.3.
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    engine.RunSeconds(0.35f);
    int ticks = 0;
    for (auto& j : Journal()) ticks += j.find("Tick") != std::string::npos;
    EXPECT_EQ(ticks, 3);
    c->CancelInvoke("Tick");
    EXPECT_FALSE(c->IsInvoking());
    engine.RunSeconds(0.3f);
    int after = 0;
    for (auto& j : Journal()) after += j.find("Tick") != std::string::npos;
    // The journal wasn't cleared after the cancel, so an unchanged total of 3 means no further
    // call came.
    EXPECT_EQ(after, 3);
    // Unknown names are reported, not crashed on.
    LogCapture log;
    c->Invoke("Nope", 0);
    EXPECT_TRUE(log.Contains("Nope"));
}

}  // namespace
}  // namespace nw::test
