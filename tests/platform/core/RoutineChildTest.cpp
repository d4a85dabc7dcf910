/*
 * Pins down how a routine and the child it co_awaits are tied together: the parent goes on in the
 * frame its child ends, a stop takes down the whole line, and stopped frames unwind child first.
 * The tests start routines on a component, step the engine by whole frames, then compare a log or
 * the scheduler's running count. Nested keeps its log in the component, while Unwinding writes to
 * a vector owned by the test, because one case destroys the component before the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A routine that co_awaits another routine runs it as its child.
class Nested : public Recorder {
public:
    std::vector<std::string> log;
    RoutineHandle self;

    // tag is taken by value so that the coroutine frame holds its own copy across the waits. With
    // frames at 0 the body runs through without suspending.
    Routine Wait(std::string tag, int frames) {
        log.push_back(tag + " begins");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        log.push_back(tag + " ends");
    }
    Routine Parent(int childFrames) {
        log.push_back("parent begins");
        co_await Wait("child", childFrames);
        log.push_back("parent goes on@" + std::to_string(Time::GetFrameCount()));
    }
    Routine GrandParent() {
        co_await Parent(2);
        log.push_back("grandparent goes on");
    }
    // Stopping the parent stops this child as well, but a running routine goes on to its next
    // wait. So the first line after the stop is logged and the second is not.
    Routine StopsParent() {
        StopRoutine(self);
        log.push_back("child stopped its parent");
        co_await NextFrame{};
        log.push_back("child after stop");
    }
    Routine StoppedByChild() {
        co_await NextFrame{};  // lets the caller learn the handle first
        co_await StopsParent();
        log.push_back("parent after stop");
    }
};

// Notes "<tag> unwound" when the routine frame holding it is destroyed.
struct Unwind {
    // A reference, so the vector has to outlive the routine frame.
    std::vector<std::string>& out;
    std::string tag;
    ~Unwind() { out.push_back(tag + " unwound"); }
};

// Routines whose locals report their destruction into a log that outlives the component.
class Unwinding : public Recorder {
public:
    RoutineHandle self;

    // The loop has no exit, so "child unwound" can only come from the frame being destroyed, not
    // from the body ending.
    Routine Child(std::vector<std::string>& out) {
        Unwind u{out, "child"};
        for (;;) co_await NextFrame{};
    }
    Routine Parent(std::vector<std::string>& out) {
        Unwind u{out, "parent"};
        co_await Child(out);
    }
    Routine StopsItself(std::vector<std::string>& out) {
        Unwind u{out, "self"};
        co_await NextFrame{};  // lets the caller learn the handle first
        StopRoutine(self);
        out.push_back("went on to its wait");
        co_await NextFrame{};
        out.push_back("resumed");
    }
};

// The engine is a member and so exists before SetUp creates the entity; each test gets a fresh
// one.
class RoutineChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Entity& e = Entity::Create("nested");
        nested = e.AddComponent<Nested>();
        nested->quiet = true;
    }
    TestEngine engine;
    Nested* nested = nullptr;
};

TEST_F(RoutineChildTest, TheParentGoesOnInTheFrameItsChildEnds) {
    const std::uint64_t start = Time::GetFrameCount();
    RoutineHandle h = nested->StartRoutine(nested->Parent(2));
    EXPECT_EQ(nested->log, (std::vector<std::string>{"parent begins", "child begins"}));
    // The child waits twice, so it ends in frame start + 2, and the parent's line must carry that
    // same number.
    engine.RunFrames(2);
    ASSERT_EQ(nested->log.size(), 4u);
    EXPECT_EQ(nested->log[2], "child ends");
    EXPECT_EQ(nested->log[3], "parent goes on@" + std::to_string(start + 2));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 0u);
}

TEST_F(RoutineChildTest, AChildThatEndsAtOnceDoesNotSuspendItsParent) {
    nested->StartRoutine(nested->Parent(0));
    // rfind with position 0 tests for a prefix, which leaves the frame number out. No frame has
    // run since the start.
    EXPECT_EQ(nested->log.back().rfind("parent goes on", 0), 0u);
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 0u);
}

TEST_F(RoutineChildTest, StoppingTheParentStopsItsWholeLine) {
    RoutineHandle h = nested->StartRoutine(nested->GrandParent(), "line");
    // Grandparent, parent and waiting child each count as running.
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 3u);
    engine.RunFrames(1);
    nested->StopRoutine(h);
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 0u);
    engine.RunFrames(3);
    // The child needed two frames and got one before the stop, so three more frames must add no
    // line.
    EXPECT_EQ(nested->log, (std::vector<std::string>{"parent begins", "child begins"}));

    // Stopping by name reaches children too: they carry the parent's name.
    nested->log.clear();
    nested->StartRoutine(nested->GrandParent(), "line");
    nested->StopRoutine("line");
    engine.RunFrames(3);
    // These are the two "begins" lines, written while StartRoutine was still running.
    EXPECT_EQ(nested->log.size(), 2u);
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 0u);
}

TEST_F(RoutineChildTest, ChildrenEndWithTheirComponentAndMayStopTheirParent) {
    nested->StartRoutine(nested->GrandParent());
    nested->SetEnabled(false);
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 0u);
    nested->SetEnabled(true);

    nested->log.clear();
    nested->self = nested->StartRoutine(nested->StoppedByChild());
    engine.RunFrames(3);
    EXPECT_EQ(nested->log, (std::vector<std::string>{"child stopped its parent"}));
    EXPECT_EQ(Engine::Get().GetRoutines().GetRunningCount(), 0u);
}

TEST_F(RoutineChildTest, AStoppedRoutineUnwindsItsFrameChildFirst) {
    struct Case {
        // Lambdas without captures convert to plain function pointers, so one table can hold every
        // way of stopping.
        const char* how;
        void (*stop)(Unwinding& u, RoutineHandle h);
    };
    const Case cases[] = {
        {"by handle", [](Unwinding& u, RoutineHandle h) { u.StopRoutine(h); }},
        {"by name", [](Unwinding& u, RoutineHandle) { u.StopRoutine("guarded"); }},
        {"disabled", [](Unwinding& u, RoutineHandle) { u.SetEnabled(false); }},
        {"deactivated", [](Unwinding& u, RoutineHandle) { u.GetEntity().SetActive(false); }},
        {"destroyed", [](Unwinding& u, RoutineHandle) { Destroy(&u.GetEntity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> out;
        Unwinding& u = *Entity::Create(c.how).AddComponent<Unwinding>();
        u.quiet = true;
        const RoutineHandle h = u.StartRoutine(u.Parent(out), "guarded");
        engine.RunFrames(2);
        EXPECT_TRUE(out.empty());
        c.stop(u, h);
        // The result is checked a frame after the stop, so a case need not unwind inside the call
        // itself.
        engine.RunFrames(1);
        EXPECT_EQ(out, (std::vector<std::string>{"child unwound", "parent unwound"}));
    }

    // A routine that stops itself unwinds when it reaches its wait, and never resumes.
    std::vector<std::string> out;
    Unwinding& u = *Entity::Create("self").AddComponent<Unwinding>();
    u.quiet = true;
    u.self = u.StartRoutine(u.StopsItself(out));
    // The first frame takes the routine past its first wait to the stop; the second would expose a
    // wrong "resumed".
    engine.RunFrames(2);
    EXPECT_EQ(out, (std::vector<std::string>{"went on to its wait", "self unwound"}));
}

}  // namespace
}  // namespace nw::test
