#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Subsystem.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

class FirstKind : public Subsystem {};
class SecondKind : public Subsystem {};

// Lookups remember their answers per type; an answer must not outlive an addition or its
// engine.
TEST(SubsystemLookupTest, ALookupFollowsAdditionsAndEachNewEngine) {
    {
        TestEngine first;
        Engine& engine = first.Get();
        EXPECT_EQ(engine.GetSubsystem<FirstKind>(), nullptr);
        FirstKind& added = engine.AddSubsystem(std::make_unique<FirstKind>());
        EXPECT_EQ(engine.GetSubsystem<FirstKind>(), &added);
        EXPECT_EQ(engine.GetSubsystem<SecondKind>(), nullptr);
        EXPECT_EQ(engine.GetSubsystem<FirstKind>(), &added);
    }
    // A later engine (it may well sit where the first one was) has none of its subsystems.
    TestEngine second;
    EXPECT_EQ(second.Get().GetSubsystem<FirstKind>(), nullptr);
    SecondKind& other = second.Get().AddSubsystem(std::make_unique<SecondKind>());
    EXPECT_EQ(second.Get().GetSubsystem<SecondKind>(), &other);
    EXPECT_EQ(second.Get().GetSubsystem<FirstKind>(), nullptr);
}

}  // namespace
}  // namespace nw::test
