/*
 * Checks that waits are shared by exact duration and stay at one address, and that routines
 * awaiting the same wait object keep separate timing. The first test compares addresses and needs
 * no engine; the second runs routines of a component on the clock of a TestEngine.
 */
#include "kit/motion/Yielders.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

TEST(YieldersTest, OneWaitPerExactDurationThatStaysPut) {
    const WaitForSeconds& half = Yielders::GetWaitForSeconds(0.5f);
    EXPECT_EQ(&Yielders::GetWaitForSeconds(0.5f), &half);
    EXPECT_FLOAT_EQ(half.GetSeconds(), 0.5f);
    // Values that differ in any bit are separate waits.
    EXPECT_NE(&Yielders::GetWaitForSeconds(0.50000006f), &half);
    // The two zeros compare equal as floats and differ only in the sign bit, so a lookup by float
    // equality would merge them.
    EXPECT_NE(&Yielders::GetWaitForSeconds(-0.0f), &Yielders::GetWaitForSeconds(0.0f));
    // Growing far past the initial capacity leaves earlier waits where they were.
    for (int i = 0; i < 500; ++i) Yielders::GetWaitForSeconds(1.0f + static_cast<float>(i));
    EXPECT_EQ(&Yielders::GetWaitForSeconds(0.5f), &half);

    EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
    EXPECT_EQ(&Yielders::PhysicsStepWait(), &Yielders::PhysicsStepWait());
}

class Waiter : public Component {
public:
    std::vector<float> resumedAt;
    Routine WaitShared() {
        co_await Yielders::GetWaitForSeconds(0.25f);
        resumedAt.push_back(Time::GetTime());
    }
};

TEST(YieldersTest, ASharedWaitTimesEachRoutineFromItsOwnStart) {
    TestEngine engine;
    auto* waiter = Entity::Create("waiter").AddComponent<Waiter>();
    waiter->StartRoutine(waiter->WaitShared());
    engine.RunSeconds(0.1f);
    const float secondStart = Time::GetTime();
    waiter->StartRoutine(waiter->WaitShared());
    engine.RunSeconds(0.5f);
    ASSERT_EQ(waiter->resumedAt.size(), 2u);
    EXPECT_NEAR(waiter->resumedAt[0], 0.25f, 1.0f / 60);
    // With secondStart near 0.1 this is due near 0.35. A start time kept in the shared wait would
    // pull the two resumptions together.
    EXPECT_NEAR(waiter->resumedAt[1], secondStart + 0.25f, 1.0f / 60);
}

}  // namespace
}  // namespace nw::test
