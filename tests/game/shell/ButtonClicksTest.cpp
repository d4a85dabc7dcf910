#include <gtest/gtest.h>

#include "game/shell/ButtonClicks.h"
#include "game/shell/SettingsPanel.h"
#include "platform/core/Entity.h"
#include "platform/ui/Button.h"
#include "tests/support/TestEngine.h"

namespace nw {
namespace {

TEST(ButtonClicksTest, APanelStopsListeningToTheButtonsItListenedTo) {
    test::TestEngine engine;
    Button* first = Entity::Create("First").AddComponent<Button>();
    Button* second = Entity::Create("Second").AddComponent<Button>();
    SettingsPanel* settings = Entity::Create("Settings").AddComponent<SettingsPanel>();
    settings->SetEnabled(false);
    settings->closeButton = first;
    settings->SetEnabled(true);
    EXPECT_EQ(first->OnClick.GetListenerCount(), 1);
    // The field is pointed elsewhere while the panel listens: disabling it still ends the
    // listener on the button it was added to.
    settings->closeButton = second;
    settings->SetEnabled(false);
    EXPECT_EQ(first->OnClick.GetListenerCount(), 0);
    EXPECT_EQ(second->OnClick.GetListenerCount(), 0);

    // Unset buttons are skipped; Clear and destruction both end what was added.
    int clicks = 0;
    {
        ButtonClicks set;
        set.Add(nullptr, *settings, [&] { ++clicks; });
        set.Add(first, *settings, [&] { ++clicks; });
        first->Click();
        EXPECT_EQ(clicks, 1);
        set.Clear();
        first->Click();
        EXPECT_EQ(clicks, 1);
        set.Add(second, *settings, [&] { ++clicks; });
    }
    second->Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nw
