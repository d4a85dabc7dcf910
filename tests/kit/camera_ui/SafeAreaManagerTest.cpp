#include <gtest/gtest.h>

#include "kit/camera_ui/KitCameraUiTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UIRect.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A 100-pixel notch at the top and a 100-pixel bar at the bottom of a 1080 x 2400 screen
// leave 2200 pixels; both listed rects take the safe area's share of the canvas, once.
TEST(SafeAreaManagerTest, ListedRectsAreAnchoredToTheSafeAreaWhenCreated) {
    RegisterKitCameraUiTypes();
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea(0, 100, 1080, 2200);
    TestEngine engine;
    engine.LoadScene(R"({"entities": [{"name": "Canvas", "components": [
        {"type": "Canvas"},
        {"type": "SafeAreaManager", "safeAreaTransforms": [{"ref": "Canvas/Hud"}, {"ref": "Canvas/Menu"}]}],
      "children": [
        {"name": "Hud", "components": [{"type": "UIRect"}]},
        {"name": "Menu", "components": [{"type": "UIRect"}]},
        {"name": "Other", "components": [{"type": "UIRect"}]}]}]})");
    Scene& scene = engine.Get().GetActiveScene();
    for (const char* name : {"Canvas/Hud", "Canvas/Menu"}) {
        const UIRect& r = *scene.Find(name)->GetComponent<UIRect>();
        EXPECT_NEAR(r.anchorMin.x, 0, 1e-4) << name;
        EXPECT_NEAR(r.anchorMin.y, 0.0417f, 1e-4) << name;
        EXPECT_NEAR(r.anchorMax.x, 1, 1e-4) << name;
        EXPECT_NEAR(r.anchorMax.y, 0.9583f, 1e-4) << name;
    }
    const UIRect& other = *scene.Find("Canvas/Other")->GetComponent<UIRect>();
    EXPECT_EQ(other.anchorMin, Vector2(0.5f, 0.5f));
    // It is not a live fit: a later change of the safe area leaves the anchors.
    Screen::SetSafeArea(0, 0, 1080, 2400);
    engine.RunFrames(2);
    EXPECT_NEAR(scene.Find("Canvas/Hud")->GetComponent<UIRect>()->anchorMin.y, 0.0417f, 1e-4);
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea(0, 0, 1080, 1920);
}

}  // namespace
}  // namespace nw::test
