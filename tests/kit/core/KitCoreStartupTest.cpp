#include "kit/core/KitCoreStartup.h"

#include <gtest/gtest.h>

#include "kit/motion/ZTweener.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Startup.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

class KitCoreStartupTest : public KitCoreFixture {
protected:
    KitCoreStartupTest() { ZTweener::ResetForTesting(); }
    ~KitCoreStartupTest() override { ZTweener::ResetForTesting(); }
};

// The tween host is made by the second start-up phase, before any scene, and nowhere else
// in a game run: without it the first tween of a level would have no persistent player.
TEST_F(KitCoreStartupTest, SecondPhaseCreatesThePersistentTweenHost) {
    Startup::Run(StartupPhase::AfterCodeLoaded);
    EXPECT_FALSE(ZTweener::tweenPlayer);
    Startup::Run(StartupPhase::BeforeFirstScene);
    ASSERT_TRUE(ZTweener::tweenPlayer);
    Entity* host = engine.Get().GetPersistentScene().FindRoot("ZTweenPlayer");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(&ZTweener::tweenPlayer->GetEntity(), host);
    engine.LoadScene(R"({"entities": []})");
    engine.RunFrames(1);
    EXPECT_EQ(engine.Get().GetPersistentScene().FindRoot("ZTweenPlayer"), host);
}

}  // namespace
}  // namespace nw::test
