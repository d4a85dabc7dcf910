#include "platform/core/Scene.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/ui/UIElement.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

class TapByNameTest : public UiFixture {};

// A canvas at scale 2 from level data: an inactive "Play" first, then the active "Play"
// button in the lower-left corner, whose click hides the panel at once.
constexpr const char* kScene = R"({"entities": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [540, 960]}],
   "children": [
    {"name": "Panel", "components": [
      {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "UIElement", "showDuration": 0.2}],
     "children": [
      {"name": "Play", "active": false, "components": [{"type": "UIRect"}, {"type": "Image"}]},
      {"name": "Play", "components": [
        {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [100, 40], "anchoredPosition": [20, 30]},
        {"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "Button", "OnClick": [
          {"target": "Canvas/Panel", "component": "UIElement", "call": "HideInstant"}]}]}
    ]}
  ]}
]})";

TEST_F(TapByNameTest, TapByNamePressesTheCentreOfTheFirstActiveRectWithThatName) {
    engine.LoadScene(kScene);
    // Lower-left corner at (40, 60) pixels, 200 x 80 pixels.
    std::optional<Vector2> centre = ui->FindRectCenter("Play");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 140, 1e-3);
    EXPECT_NEAR(centre->y, 100, 1e-3);
    EXPECT_FALSE(ui->FindRectCenter("Nothing"));

    std::string error;
    std::optional<InputScript> script = InputScript::Parse("0.1 tap @Play\n", "play.txt", &error);
    ASSERT_TRUE(script) << error;
    input->SetProvider(std::make_unique<ScriptedPointerSource>(std::move(*script)));
    Entity* panel = engine.Get().GetActiveScene().Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    engine.RunSeconds(0.1f);
    EXPECT_EQ(Input::GetPointerPosition(), *centre);
    EXPECT_TRUE(panel->IsActiveSelf());
    engine.RunFrames(1);  // the release: the click hides the panel
    EXPECT_FALSE(panel->IsActiveSelf());
    EXPECT_FALSE(panel->GetComponent<UIElement>()->IsVisible());
}

}  // namespace
}  // namespace nw::test
