// The show/hide scene transition lives in kit/core; it is tested here, beside the casual kit,
// because it needs the UI model both kits build on.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/SceneTransitionUIEG.h"
#include "kit/core/VelnoSceneManager.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/UIElement.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

// Callbacks come on frame boundaries, so durations are compared with a tolerance of one and a half
// frames, 25 ms.
constexpr double kFrame = 1.0 / 60.0;

std::string ReadRepositoryFile(const std::string& relative) {
    // This file sits at tests/kit/casual/ below the repository root.
    const auto root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    // The number of parent steps above depends on this file's folder and must change if the file
    // moves. A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(root / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneTransitionUIEGTest : public KitCoreFixture {
protected:
    SceneTransitionUIEGTest() {
        // The order gives the build indices used below: 0 is Splash, 1 is Level1 and 2 is Level2.
        WriteScenes({"Splash", "Level1", "Level2"});
        // Two fading parts: the group shows in max(0.1 + 0.3, 0.25) = 0.4 s and hides in 0.5 s.
        engine.GetAssets().Write("resources/transitions/Cover.json", R"({"entity": {
            "name": "Cover",
            "components": [
              {"type": "Canvas"},
              {"type": "UIElementGroup", "elements": [{"ref": "A"}, {"ref": "B"}]},
              {"type": "SceneTransitionUIEG", "myUIEG": {"ref": "."}}],
            "children": [
              {"name": "A", "components": [{"type": "UIRect"}, {"type": "Image"},
                 {"type": "UIElement", "showDelay": 0.1, "showDuration": 0.3,
                  "hideDuration": 0.2, "startVisible": false}]},
              {"name": "B", "components": [{"type": "UIRect"}, {"type": "Image"},
                 {"type": "UIElement", "showDuration": 0.25, "hideDuration": 0.5,
                  "startVisible": false}]}]}})");
        LoadBuildList();
        // Notes the name and exact time of each loaded scene, so that tests can tell which scene
        // came, how often and how late.
        token = SceneManager::GetSceneLoaded().AddListener([this](Scene* scene, LoadSceneMode) {
            loads.push_back({scene->GetName(), Time::GetTimeExact()});
        });
    }
    // The signal is static, so the listener that captured this fixture must go before the fixture
    // does.
    ~SceneTransitionUIEGTest() override { SceneManager::GetSceneLoaded().RemoveListener(token); }

    SceneTransitionUIEG* Register(const std::string& path) {
        // Gives null when the template's transition is of another type, which the tests assert on
        // before using it.
        return dynamic_cast<SceneTransitionUIEG*>(VelnoSceneManager::RegisterSceneTransition(
            Resources::Get().Load<EntityTemplate>(path)));
    }
    // Seconds from start to the one load recorded so far.
    double LoadedAfter(double start) const {
        // -1 when nothing was loaded, which fails the timing checks instead of reading an empty
        // list.
        return loads.empty() ? -1 : loads.front().second - start;
    }

    std::vector<std::pair<std::string, double>> loads;
    ListenerToken token;
};

TEST_F(SceneTransitionUIEGTest, LoadsWhenTheGroupHasShownThenHidesItOverTheNewScene) {
    SceneTransitionUIEG* cover = Register("transitions/Cover");
    ASSERT_NE(cover, nullptr);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(cover->showDuration, 0.4f);
    // The slowest part decides: max(0.2, 0.5) = 0.5.
    EXPECT_FLOAT_EQ(cover->hideDuration, 0.5f);

    const double start = Time::GetTimeExact();
    VelnoSceneManager::LoadScene(1);
    // The group counts as visible from the start of its fade, so this says nothing about the
    // screen being covered yet.
    EXPECT_TRUE(cover->myUIEG->IsVisible());
    // Stops at 0.35 s, just short of the 0.4 s cover; the next step goes to 0.45 s and past it.
    engine.RunSeconds(0.35f);
    EXPECT_TRUE(loads.empty());
    engine.RunSeconds(0.1f);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "Level1");
    EXPECT_NEAR(LoadedAfter(start), 0.4, 1.5 * kFrame);

    // The cover survived the load and hides over the new scene.
    ASSERT_TRUE(VelnoSceneManager::activeTransitions.front());
    // Hiding has begun by now, as part of the load and without a call from the test.
    EXPECT_FALSE(cover->myUIEG->IsVisible());
    // Longer than the 0.5 s of the slower part, so both elements have finished and switched their
    // entities off.
    engine.RunSeconds(0.55f);
    for (const Ref<UIElement>& e : cover->myUIEG->elements) {
        EXPECT_FALSE(e->GetEntity().IsActiveSelf());
    }
    EXPECT_FALSE(cover->visibilityEnum.IsRunning());
}

TEST_F(SceneTransitionUIEGTest, ASecondLoadDuringTheCoverReplacesTheFirst) {
    Register("transitions/Cover");
    engine.RunFrames(1);
    const double start = Time::GetTimeExact();
    VelnoSceneManager::LoadScene(1);
    // Halfway through the 0.4 s cover, so the first load is still waiting.
    engine.RunSeconds(0.2f);
    VelnoSceneManager::LoadScene("Level2");
    engine.RunSeconds(1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "Level2");
    // 0.2 s before the second request plus a full cover of 0.4 s: the wait starts again and does
    // not go on from where it was.
    EXPECT_NEAR(LoadedAfter(start), 0.6, 1.5 * kFrame);
}

TEST_F(SceneTransitionUIEGTest, OutDuringInDropsTheInCallback) {
    SceneTransitionUIEG* cover = Register("transitions/Cover");
    engine.RunFrames(1);
    int inCalls = 0;
    // Stays at -1 if the callback never comes, and then fails the timing check.
    double outDone = -1;
    cover->In([&] { ++inCalls; });
    // Well before the 0.4 s at which the In callback would be due.
    engine.RunSeconds(0.1f);
    const double outStart = Time::GetTimeExact();
    cover->Out([&] { outDone = Time::GetTimeExact() - outStart; });
    engine.RunSeconds(1);
    EXPECT_EQ(inCalls, 0);
    // The full hiding time, counted from the call of Out, even though the cover was only partly
    // shown.
    EXPECT_NEAR(outDone, 0.5, 1.5 * kFrame);
}

TEST_F(SceneTransitionUIEGTest, AnInactiveTransitionStillLoads) {
    SceneTransitionUIEG* cover = Register("transitions/Cover");
    engine.RunFrames(1);
    cover->GetEntity().SetActive(false);
    VelnoSceneManager::LoadScene(2);
    // A single frame is far less than the 0.4 s cover: an inactive entity shows nothing, so the
    // load must not wait for it.
    engine.RunFrames(1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "Level2");
}

TEST_F(SceneTransitionUIEGTest, ShippedTemplateIsTheDefaultAndCoversTheFirstLoad) {
    // Uses the files from the repository, so editing the shipped template or settings in a way
    // that breaks the default transition fails here.
    engine.GetAssets().Write("resources/templates/SceneTransition.json",
                             ReadRepositoryFile("assets/resources/templates/SceneTransition.json"));
    WriteModule("SceneManagerSettings",
                ReadRepositoryFile("assets/resources/Velno Settings/SceneManagerSettings.json"));
    Boot(0);
    ASSERT_EQ(VelnoSceneManager::activeTransitions.size(), 1u);
    auto* cover = dynamic_cast<SceneTransitionUIEG*>(VelnoSceneManager::activeTransitions[0].Get());
    ASSERT_NE(cover, nullptr);
    // In an ordinary scene the cover would be destroyed by the very load it hides.
    EXPECT_TRUE(cover->GetEntity().GetScene().IsPersistent());
    ASSERT_TRUE(cover->myUIEG);
    EXPECT_FALSE(cover->myUIEG->IsVisible());

    // Asked before any frame has run, as progression does when the splash scene loads.
    loads.clear();
    // LoadedAfter reads the first entry, hence the clearing above: a load recorded while booting
    // would be measured instead.
    const double start = Time::GetTimeExact();
    VelnoSceneManager::LoadScene(1);
    engine.RunSeconds(1);
    ASSERT_EQ(loads.size(), 1u);
    // The shipped group's own time. It has to be known already when the load is requested,
    // although no frame has run.
    EXPECT_NEAR(LoadedAfter(start), 0.35, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(cover->hideDuration, 0.35f);
}

}  // namespace
}  // namespace nw::test
