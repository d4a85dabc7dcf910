#include <cmath>
#include <functional>

#include "platform/core/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

class UIRectTest : public UiFixture {};

void ExpectRect(const Rect2D& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

TEST_F(UIRectTest, CanvasScaleFactorFollowsTheScreenAndTheReferenceResolution) {
    struct Case {
        int width, height;
        CanvasScaleMode mode;
        Vector2 reference;
        float match;
        float expected;
    };
    const Case cases[] = {
        {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, 1},
        {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, {540, 960}, 0, 2},
        {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, {540, 960}, 1, 2},
        {1080, 2160, CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0, 1},
        {1080, 2160, CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 1, 1.125f},
        {1080, 2160, CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.5f, std::sqrt(1.125f)},
        {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, {0, 1920}, 0, 1},
        {1080, 1920, CanvasScaleMode::ConstantPixelSize, {540, 960}, 0, 1.5f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.scaleFactor = 1.5f;
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas.scaleMode = c.mode;
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.GetScaleFactor(), c.expected, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.GetSize().x * c.expected, static_cast<float>(c.width), 1e-2);
    }
}

// A canvas at scale 2 (540 x 960 units on a 1080 x 1920 screen), a panel stretched over it
// with a 20-unit margin, and a 100 x 50 badge pinned 10 units inside the panel's top-right
// corner.
class RectTreeTest : public UIRectTest {
protected:
    RectTreeTest() {
        canvas = &MakeCanvas("Canvas");
        canvas->SetReferenceResolution(Vector2(540, 960));
        panel = &MakeRect("Panel", canvas->GetEntity(), Vector2(-40, -40), Vector2(0));
        panel->SetAnchors(Vector2(0), Vector2(1));
        badge = &MakeRect("Badge", panel->GetEntity(), Vector2(100, 50), Vector2(-10, -10));
        badge->SetAnchors(Vector2(1), Vector2(1));
        badge->SetPivot(Vector2(1));
    }
    Canvas* canvas = nullptr;
    UIRect* panel = nullptr;
    UIRect* badge = nullptr;
};

TEST_F(RectTreeTest, AnchorsPivotAndSizeGiveTheScreenRectAndTheWorldPosition) {
    EXPECT_NEAR(panel->GetSize().x, 500, 1e-3);
    ExpectRect(panel->GetScreenRect(), 40, 40, 1000, 1840);
    ExpectRect(badge->GetScreenRect(), 820, 1760, 200, 100);
    EXPECT_NEAR(badge->GetScreenCenter().x, 920, 1e-3);
    EXPECT_NEAR(badge->GetScreenCenter().y, 1810, 1e-3);
    // Below an overlay canvas world positions are screen pixels (at the pivot).
    const Vector3 world = badge->GetTransform().GetPosition();
    EXPECT_NEAR(world.x, 1020, 1e-3);
    EXPECT_NEAR(world.y, 1860, 1e-3);
    EXPECT_TRUE(badge->ContainsScreenPoint(Vector2(821, 1859)));
    EXPECT_FALSE(badge->ContainsScreenPoint(Vector2(819, 1800)));
    // A rect on the canvas itself is the canvas: screen size in units, scaled by the factor.
    auto* canvasRect = canvas->GetEntity().AddComponent<UIRect>();
    EXPECT_EQ(canvasRect->GetSize(), Vector2(540, 960));
    ExpectRect(canvasRect->GetScreenRect(), 0, 0, 1080, 1920);
    EXPECT_EQ(canvas->GetTransform().GetLossyScale().x, 2);
}

TEST_F(RectTreeTest, ResizingTheParentOrTheScreenKeepsTheChildOnItsAnchors) {
    panel->SetSizeDelta(Vector2(-140, -40));  // 50 more units of margin left and right
    ExpectRect(badge->GetScreenRect(), 720, 1760, 200, 100);
    EXPECT_NEAR(badge->GetTransform().GetPosition().x, 920, 1e-3);

    Screen::SetSize(1080, 2160);  // the canvas grows to 540 x 1080 units at scale 2
    engine.RunFrames(1);
    ExpectRect(badge->GetScreenRect(), 720, 2000, 200, 100);
    EXPECT_NEAR(badge->GetTransform().GetPosition().y, 2100, 1e-3);
}

TEST_F(RectTreeTest, ScreenPositionAndDirectTransformMovesStayInStep) {
    badge->SetScreenPosition(Vector2(500, 600));
    EXPECT_EQ(badge->GetScreenPosition(), Vector2(500, 600));
    EXPECT_NEAR(badge->GetTransform().GetPosition().x, 500, 1e-3);
    ExpectRect(badge->GetScreenRect(), 300, 500, 200, 100);

    // Moving the entity in world space (= screen pixels) moves the rect with it, and a later
    // size change does not snap it back.
    badge->GetTransform().SetPosition(Vector3(300, 400, 0));
    EXPECT_EQ(badge->GetScreenPosition(), Vector2(300, 400));
    badge->SetSizeDelta(Vector2(50, 50));
    engine.RunFrames(1);
    ExpectRect(badge->GetScreenRect(), 200, 300, 100, 100);
    EXPECT_NEAR(badge->GetTransform().GetPosition().x, 300, 1e-3);
}

// A rect remembers which parent holds its frame until the scenes' structure changes: after a
// move to another parent, or to a canvas of another scale, it is measured in its new place.
TEST_F(RectTreeTest, ARectMovedToAnotherParentIsMeasuredThere) {
    Canvas& pixels = MakeCanvas("Pixel Canvas");
    pixels.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    pixels.SetScaleFactor(1);
    struct Case {
        Entity* parent;
        Rect2D expected;
    };
    const Case cases[] = {
        {&canvas->GetEntity(), {860, 1800, 200, 100}},
        {&pixels.GetEntity(), {970, 1860, 100, 50}},
        {&panel->GetEntity(), {820, 1760, 200, 100}},
    };
    ExpectRect(badge->GetScreenRect(), 820, 1760, 200, 100);
    for (const Case& c : cases) {
        badge->GetTransform().SetParent(&c.parent->GetTransform(), false);
        SCOPED_TRACE(c.parent->GetName());
        ExpectRect(badge->GetScreenRect(), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
    }
}

// A canvas moved out from under another becomes a screen canvas the next frame: it is placed
// at the screen centre at its scale, with no canvas enabled or disabled on the way.
TEST_F(UIRectTest, ACanvasMovedToTheTopLevelIsPlacedOnTheScreen) {
    Canvas& outer = MakeCanvas("Outer");
    Entity& inner = Entity::Create("Inner", &outer.GetEntity());
    Canvas* canvas = inner.AddComponent<Canvas>();
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas->SetScaleFactor(2);
    engine.RunFrames(1);
    inner.GetTransform().SetParent(nullptr, false);
    inner.GetTransform().SetLocalPosition(Vector3(7, 7, 0));
    engine.RunFrames(1);
    EXPECT_EQ(inner.GetTransform().GetPosition(), Vector3(540, 960, 0));
    EXPECT_EQ(inner.GetTransform().GetLocalScale(), Vector3(2, 2, 1));
}

// The layout pass is skipped while nothing it reads has changed; each change made directly,
// without the rect setters, must still reach the rects in the next frame after idle ones.
TEST_F(RectTreeTest, TheLayoutPassCatchesUpWithDirectChangesAfterIdleFrames) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Vector2 badgeWorld;        // the badge's pivot in screen pixels afterwards
        Vector2 anchoredPosition;  // the badge's anchored position afterwards
    };
    const Case cases[] = {
        {"canvas field set directly: scale 1, 1080 x 1920 units",
         [&] { canvas->referenceResolution = Vector2(1080, 1920); },
         {1050, 1890},
         {-10, -10}},
        {"direct move of the badge's transform",
         [&] {
             Transform& t = badge->GetTransform();
             t.SetLocalPosition(t.GetLocalPosition() + Vector3(-5, 0, 0));
         },
         {1045, 1890},
         {-15, -10}},
        {"taller screen: the panel's top edge rises",
         [&] { Screen::SetSize(1080, 2160); },
         {1045, 2130},
         {-15, -10}},
    };
    for (const Case& c : cases) {
        engine.RunFrames(3);
        c.change();
        engine.RunFrames(1);
        const Vector3 world = badge->GetTransform().GetPosition();
        EXPECT_NEAR(world.x, c.badgeWorld.x, 1e-3) << c.name;
        EXPECT_NEAR(world.y, c.badgeWorld.y, 1e-3) << c.name;
        EXPECT_NEAR(badge->anchoredPosition.x, c.anchoredPosition.x, 1e-3) << c.name;
        EXPECT_NEAR(badge->anchoredPosition.y, c.anchoredPosition.y, 1e-3) << c.name;
    }
}

// A screen canvas whose frames would change nothing is passed over; a change made directly
// to its transform, to its parent or to the screen's safe area must still be caught up in
// the next frame after idle ones.
TEST_F(UIRectTest, AnIdleScreenCanvasCatchesUpWithDirectChanges) {
    Canvas& top = MakeCanvas("Top");
    Entity& holder = Entity::Create("Holder");
    Entity& held = Entity::Create("Held", &holder);
    held.AddComponent<Canvas>();
    Canvas& withSafeArea = MakeCanvas("With Safe Area");
    Entity& safe = Entity::Create("Safe", &withSafeArea.GetEntity());
    const UIRect* safeRect = safe.AddComponent<UIRect>();
    safe.AddComponent<SafeArea>();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the canvas moved", [&] { top.GetTransform().SetLocalPosition(Vector3(5, 5, 0)); }},
        {"the canvas scaled", [&] { top.GetTransform().SetLocalScale(Vector3(3, 3, 1)); }},
        {"the canvas's parent moved",
         [&] { holder.GetTransform().SetLocalPosition(Vector3(0, 100, 0)); }},
        {"the safe area changed", [&] { Screen::SetSafeArea(20, 0, 1040, 1920); }},
    };
    for (const Case& c : cases) {
        engine.RunFrames(3);
        c.change();
        engine.RunFrames(1);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(top.GetTransform().GetPosition(), Vector3(540, 960, 0));
        EXPECT_EQ(top.GetTransform().GetLocalScale(), Vector3(1, 1, 1));
        EXPECT_EQ(held.GetTransform().GetPosition(), Vector3(540, 960, 0));
        float x, y, w, h;
        Screen::GetSafeArea(x, y, w, h);
        ExpectRect(safeRect->GetScreenRect(), x, y, w, h);
    }
}

TEST_F(RectTreeTest, LocalScaleScalesTheScreenRectAroundThePivot) {
    badge->GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 1));
    ExpectRect(badge->GetScreenRect(), 920, 1810, 100, 50);
}

TEST_F(UIRectTest, RootRectsLayOutOnTheScreenInPixels) {
    Entity& e = Entity::Create("Root");
    auto* r = e.AddComponent<UIRect>();
    r->SetAnchors(Vector2(0), Vector2(0));
    r->SetPivot(Vector2(0));
    r->SetSizeDelta(Vector2(10, 20));
    r->SetAnchoredPosition(Vector2(5, 6));
    ExpectRect(r->GetScreenRect(), 5, 6, 10, 20);
}

TEST_F(UIRectTest, LayoutGroupLinesUpActiveChildrenWithSpacingAndPadding) {
    Canvas& canvas = MakeCanvas("Canvas");
    UIRect& list = MakeRect("List", canvas.GetEntity(), Vector2(300, 1000), Vector2(0));
    auto* layout = list.GetEntity().AddComponent<LayoutGroup>();
    layout->spacing = 10;
    layout->paddingLeft = 5;
    layout->paddingTop = 20;
    layout->paddingBottom = 7;
    layout->resizeToFit = true;
    UIRect& a = MakeRect("A", list.GetEntity(), Vector2(100, 50), Vector2(0));
    UIRect& hidden = MakeRect("Hidden", list.GetEntity(), Vector2(100, 500), Vector2(0));
    hidden.GetEntity().SetActive(false);
    UIRect& b = MakeRect("B", list.GetEntity(), Vector2(80, 30), Vector2(0));
    engine.RunFrames(1);
    // The list shrank to 20 + 50 + 10 + 30 + 7 = 117 units; its top is at 960 + 58.5.
    EXPECT_NEAR(list.GetSize().y, 117, 1e-3);
    const float top = 960 + 58.5f;
    ExpectRect(a.GetScreenRect(), 390 + 5, top - 20 - 50, 100, 50);
    ExpectRect(b.GetScreenRect(), 390 + 5, top - 20 - 50 - 10 - 30, 80, 30);
}

TEST_F(UIRectTest, ScrollRectMovesItsContentWithinTheViewport) {
    Canvas& canvas = MakeCanvas("Canvas");
    UIRect& view = MakeRect("View", canvas.GetEntity(), Vector2(200, 400), Vector2(0));
    UIRect& content = MakeRect("Content", view.GetEntity(), Vector2(200, 1000), Vector2(0));
    content.SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
    content.SetPivot(Vector2(0.5f, 1));  // top-aligned: showing the top
    auto* scroll = view.GetEntity().AddComponent<ScrollRect>();
    scroll->content = &content;
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1, 1e-5);
    scroll->ScrollBy(Vector2(50, 300));  // up by 300 of the 600 hidden; x is locked
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.5f, 1e-5);
    EXPECT_NEAR(content.GetScreenRect().x, 440, 1e-3);
    scroll->ScrollBy(Vector2(0, 5000));  // clamped at the bottom edge
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0, 1e-5);
    EXPECT_NEAR(content.GetScreenRect().y, view.GetScreenRect().y, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.25f, 1e-5);
}

TEST_F(UIRectTest, SafeAreaFitsItsRectToTheScreensSafeArea) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.referenceResolution = Vector2(540, 960);
    Screen::SetSafeArea(0, 60, 1080, 1780);
    Entity& e = Entity::Create("Safe", &canvas.GetEntity());
    auto* r = e.AddComponent<UIRect>();
    e.AddComponent<SafeArea>();
    ExpectRect(r->GetScreenRect(), 0, 60, 1080, 1780);
    Screen::SetSafeArea(20, 0, 1040, 1920);
    engine.RunFrames(1);
    ExpectRect(r->GetScreenRect(), 20, 0, 1040, 1920);
}

}  // namespace
}  // namespace nw::test
