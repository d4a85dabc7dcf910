/*
 * These tests check that a tab group keeps one page open and that the open tab's button cannot be
 * clicked. Load builds a scene with three pages and three buttons, wires them to the group by
 * reference and records its open and close events as strings. Each test then opens tabs by index
 * or by clicking, and compares that record with a compact picture of pages and buttons. The event
 * listeners are attached after the scene has loaded and before its first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/TabButton.h"
#include "kit/camera_ui/TabGroup.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIElement.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A group of three tabs built from level data; defaultTabIndex is the test's.
class TabGroupTest : public ::testing::Test {
protected:
    TabGroupTest() { RegisterKitCameraUiTypes(); }

    TabGroup& Load(int defaultTabIndex) {
        std::string tabs;
        std::string entities;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            if (i > 0) tabs += ", ";
            // Each raw string ends at the )" just before the number, so the pieces join to
            // "Page0", "Button0" and so on. These names must match the entities appended below, or
            // the references would find nothing.
            tabs += R"({"tabUIE": {"ref": "Page)" + n + R"("}, "tabButton": {"ref": "Button)" + n +
                    R"("}})";
            entities +=
                R"(, {"name": "Page)" + n +
                R"(", "components": [{"type": "UIElement", "showDuration": 0.2, "hideDuration": 0.2}]})";
            entities +=
                R"(, {"name": "Button)" + n + R"(", "components": [{"type": "TabButton"}]})";
        }
        engine.LoadScene(
            R"({"entities": [{"name": "Tabs", "components": [{"type": "TabGroup", "defaultTabIndex": )" +
            std::to_string(defaultTabIndex) + R"(, "tabs": [)" + tabs + "]}]}" + entities + "]}");
        group = Find("Tabs").GetComponent<TabGroup>();
        group->OnTabOpened.AddListener(
            [this](int i) { events.push_back("open " + std::to_string(i)); });
        group->OnTabClosed.AddListener(
            [this](int i) { events.push_back("close " + std::to_string(i)); });
        // The listeners are in place before this frame runs. An empty event list afterwards means
        // that they heard nothing about the default tab.
        engine.RunFrames(1);
        return *group;
    }
    Entity& Find(const std::string& path) { return *engine.Get().GetActiveScene().Find(path); }
    UIElement& Page(int i) { return *Find("Page" + std::to_string(i)).GetComponent<UIElement>(); }
    TabButton& ButtonOf(int i) {
        return *Find("Button" + std::to_string(i)).GetComponent<TabButton>();
    }
    // Which pages are visible, and which buttons can be clicked: "v" / "-" and "c" / "-".
    std::string State() {
        // Each tab gives two marks and a space. "-c v- -c " therefore means that tab 1 is open
        // with its button locked, while the other two are closed and clickable.
        std::string s;
        for (int i = 0; i < 3; ++i) {
            s += Page(i).IsVisible() ? "v" : "-";
            s += ButtonOf(i).IsInteractable() ? "c " : "- ";
        }
        return s;
    }

    TestEngine engine;
    LogCapture log;
    TabGroup* group = nullptr;
    std::vector<std::string> events;
};

TEST_F(TabGroupTest, TheDefaultTabOpensAtOnceAndANegativeIndexOpensTheFirst) {
    const std::pair<int, std::string> cases[] = {
        {1, "-c v- -c "}, {-1, "v- -c -c "}, {0, "v- -c -c "}};
    for (const auto& [index, state] : cases) {
        TabGroup& g = Load(index);
        EXPECT_EQ(State(), state) << index;
        EXPECT_EQ(g.ActiveTabIndex, index < 0 ? 0 : index);
        // The pages have a show duration of 0.2 s, so a default tab opened the ordinary way would
        // still be animating after a single frame.
        EXPECT_FALSE(Page(index < 0 ? 0 : index).IsAnimating()) << "shown at once";
        EXPECT_TRUE(events.empty());
        events.clear();
    }
}

TEST_F(TabGroupTest, OpeningATabClosesTheOpenOneFirstAndItsOwnButtonIsNeverClickable) {
    TabGroup& g = Load(0);
    g.OpenTab(0);
    // Opening the tab that is already open changes nothing and raises neither event.
    EXPECT_TRUE(events.empty());
    g.OpenTab(2);
    EXPECT_EQ(events, (std::vector<std::string>{"close 0", "open 2"}));
    EXPECT_EQ(g.ActiveTabIndex, 2);
    // No frame has run since the call. Page 0 has a hide duration of 0.2 s but already counts as
    // not visible, so the state changes with the call and not when the animation ends.
    EXPECT_EQ(State(), "-c -c v- ");
    EXPECT_TRUE(Page(2).IsAnimating()) << "animated";
    // The buttons open their tabs; the open tab's button does nothing.
    events.clear();
    ButtonOf(2).Click();
    ButtonOf(1).Click();
    // The single pair comes from the second click. Had the click on the open tab's button worked,
    // there would be more entries.
    EXPECT_EQ(events, (std::vector<std::string>{"close 2", "open 1"}));
    g.OpenTabImmediate(0);
    EXPECT_EQ(State(), "v- -c -c ");
    EXPECT_FALSE(Page(0).IsAnimating());
    // Page 1 was in the middle of being shown when the immediate call closed it, so that call has
    // to end the animation of the closing page too.
    EXPECT_FALSE(Page(1).IsAnimating());
}

TEST_F(TabGroupTest, IndicesOutsideTheTabsAreRefusedWithAMessage) {
    TabGroup& g = Load(5);
    EXPECT_TRUE(log.Contains("defaultTabIndex 5 is out of range (3 tabs)"));
    // With three tabs the valid indices are 0 to 2. The default of 5 is reported, and the first
    // tab opens in its place.
    EXPECT_EQ(State(), "v- -c -c ");
    g.OpenTab(3);
    EXPECT_TRUE(log.Contains("no tab 3 (3 tabs)"));
    // A refused index leaves the open tab as it was and raises no event.
    EXPECT_EQ(g.ActiveTabIndex, 0);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace nw::test
