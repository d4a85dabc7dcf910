/*
 * Checks how a UI element shows and hides over game time, alone and as part of a group. The
 * fixture creates elements with a chosen delay and duration, and a helper runs frames until a
 * condition holds and returns the game time spent. The tests compare that time with delay plus
 * duration, and look at alpha, scale, entity activity and start events on the way. Visibility
 * flips as soon as a show or hide is called, while the entity stays active until a hide has
 * finished.
 */
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIElementGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

class UIElementTest : public UiFixture {
protected:
    // Showing and hiding get the same delay and duration. With visible false the element is hidden
    // instantly, which leaves its entity inactive.
    UIElement& MakeElement(const std::string& name, float delay, float duration,
                           bool visible = true) {
        Image& image = MakeImage(name, canvas->GetEntity(), Vector2(100, 100), Vector2(0));
        auto* e = image.GetEntity().AddComponent<UIElement>();
        e->showDelay = e->hideDelay = delay;
        e->showDuration = e->hideDuration = duration;
        if (!visible) e->Hide(true);
        return *e;
    }
    // Seconds of game time until done() holds, checked after each frame.
    template <class F>
    double SecondsUntil(F done) {
        const double start = Time::GetTimeExact();
        // The limit of 600 frames makes an animation that does not finish fail the caller's time
        // check instead of hanging the test. As done() is checked between frames, the result can
        // run up to one frame late, hence the tolerance of 1/60 s in the callers.
        for (int i = 0; i < 600 && !done(); ++i) engine.RunFrames(1);
        return Time::GetTimeExact() - start;
    }
    Canvas* canvas = &MakeCanvas("Canvas");
};

TEST_F(UIElementTest, ShowingTakesItsDelayPlusDurationAndFadesTheGraphics) {
    UIElement& e = MakeElement("Panel", 0.1f, 0.3f, false);
    EXPECT_FALSE(e.GetEntity().IsActiveSelf());
    EXPECT_NEAR(e.GetTotalShowingTime(), 0.4f, 1e-6);
    engine.RunFrames(1);
    e.Show();
    EXPECT_TRUE(e.IsVisible());
    EXPECT_TRUE(e.GetEntity().IsActiveSelf());  // shown content is active at once
    Image* image = e.GetEntity().GetComponent<Image>();
    // Active but still fully transparent, so nothing flashes up during the delay.
    EXPECT_EQ(image->GetDrawColor().a, 0);
    // 0.2 s covers the 0.1 s delay and 0.1 s of the 0.3 s fade, so alpha must lie strictly between
    // 0 and 1.
    engine.RunSeconds(0.2f);
    EXPECT_GT(e.GetAlpha(), 0);
    EXPECT_LT(e.GetAlpha(), 1);
    EXPECT_NEAR(image->GetDrawColor().a, e.GetAlpha(), 1e-6);
    // Adds the 0.2 s already run, to compare the whole show with 0.1 + 0.3 s.
    const double taken = 0.2 + SecondsUntil([&] { return e.GetAlpha() == 1; });
    EXPECT_NEAR(taken, 0.4, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(e.IsAnimating());
}

TEST_F(UIElementTest, HidingDeactivatesTheContentWhenItEnds) {
    UIElement& e = MakeElement("Panel", 0.05f, 0.25f);
    engine.RunFrames(1);
    e.Hide();
    EXPECT_FALSE(e.IsVisible());
    EXPECT_TRUE(e.GetEntity().IsActiveSelf());
    const double taken = SecondsUntil([&] { return !e.GetEntity().IsActiveSelf(); });
    EXPECT_NEAR(taken, 0.3, 1.0 / 60 + 1e-6);
    EXPECT_EQ(e.GetAlpha(), 0);

    // Showing again half way through a hide turns around from where it is.
    e.Show(true);
    EXPECT_EQ(e.GetAlpha(), 1);
    e.Hide();
    // 0.05 s of delay and 0.15 s of the 0.25 s fade: partly faded, not yet gone.
    engine.RunSeconds(0.2f);
    const float partly = e.GetAlpha();
    EXPECT_GT(partly, 0);
    e.Show();
    // No frame has run since Show, so a jump to 0 or 1 would be seen here.
    EXPECT_NEAR(e.GetAlpha(), partly, 1e-6);
    EXPECT_TRUE(e.GetEntity().IsActiveSelf());
}

TEST_F(UIElementTest, ScaleAnimationGrowsTheEntityToItsShownScale) {
    Image& image = MakeImage("Pop", canvas->GetEntity(), Vector2(100, 100), Vector2(0));
    // A shown scale other than 1 proves that the animation returns to the entity's own scale; it
    // is set before the hide brings it to 0.
    image.GetTransform().SetLocalScale(Vector3(2, 2, 1));
    auto* e = image.GetEntity().AddComponent<UIElement>();
    e->animation = UIAnimationKind::Scale;
    e->showDuration = 0.2f;
    e->Hide(true);
    EXPECT_EQ(image.GetTransform().GetLocalScale().x, 0);
    e->Show();
    engine.RunSeconds(0.1f);
    EXPECT_GT(image.GetTransform().GetLocalScale().x, 0);
    EXPECT_LT(image.GetTransform().GetLocalScale().x, 2);
    // The scale animation leaves alpha alone, even half way.
    EXPECT_EQ(e->GetAlpha(), 1);
    // 0.25 s in total, past the 0.2 s duration.
    engine.RunSeconds(0.15f);
    EXPECT_EQ(image.GetTransform().GetLocalScale(), Vector3(2, 2, 1));
}

// Parts inside an element start their own motion from these events, so a show must report
// with its content already active, and repeats must not restart them.
TEST_F(UIElementTest, ShowAndHideStartsAreReportedOnceWithTheContentActive) {
    UIElement& e = MakeElement("Panel", 0, 0.2f, false);
    std::vector<std::string> seen;
    // The listeners join after the element was hidden, so the frame below checks that no late hide
    // is reported.
    e.OnShowStarted.AddListener(
        [&] { seen.push_back(e.GetEntity().IsActiveSelf() ? "show(active)" : "show(inactive)"); });
    e.OnHideStarted.AddListener([&] { seen.push_back("hide"); });
    engine.RunFrames(1);
    EXPECT_TRUE(seen.empty()) << "a hidden start is no hide";
    e.Show();
    e.Show();  // already showing: nothing new
    // Longer than the 0.2 s animation, so the hide starts from a finished show.
    engine.RunSeconds(0.3f);
    e.Hide();
    e.Hide();
    engine.RunSeconds(0.3f);
    // An instant show reports its start too, as the third entry.
    e.Show(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"show(active)", "hide", "show(active)"}));
}

TEST_F(UIElementTest, GroupShowsAndHidesAllAndReportsTheLongestTimes) {
    UIElement& a = MakeElement("A", 0.2f, 0.3f, false);
    UIElement& b = MakeElement("B", 0.1f, 0.6f, false);
    // At 2 + 2 s this would be the longest by far if it were still counted after its destruction.
    UIElement& gone = MakeElement("Gone", 2, 2, false);
    b.hideDelay = 0;
    b.hideDuration = 0.1f;
    auto* group = Entity::Create("Screen").AddComponent<UIElementGroup>();
    EXPECT_FALSE(group->IsVisible());
    EXPECT_EQ(group->GetTotalShowingTime(), 0);
    // The destroyed element stays in the list beside a null entry; the group must pass over both.
    group->elements = {&a, &b, &gone, nullptr};
    DestroyImmediate(&gone.GetEntity());
    // The longest sum for a single element: A takes 0.2 + 0.3, B 0.1 + 0.6 = 0.7. Adding the
    // longest delay to the longest duration would give 0.8.
    EXPECT_NEAR(group->GetTotalShowingTime(), 0.7f, 1e-6);
    // A sets the time here with 0.2 + 0.3; B needs only 0.1.
    EXPECT_NEAR(group->GetTotalHidingTime(), 0.5f, 1e-6);

    group->Show();
    EXPECT_TRUE(group->IsVisible());
    EXPECT_TRUE(a.IsVisible() && b.IsVisible());
    const double shown = SecondsUntil([&] { return a.GetAlpha() == 1 && b.GetAlpha() == 1; });
    EXPECT_NEAR(shown, group->GetTotalShowingTime(), 1.0 / 60 + 1e-6);

    group->Hide();
    EXPECT_FALSE(group->IsVisible());
    const double hidden = SecondsUntil(
        [&] { return !a.GetEntity().IsActiveSelf() && !b.GetEntity().IsActiveSelf(); });
    EXPECT_NEAR(hidden, group->GetTotalHidingTime(), 1.0 / 60 + 1e-6);
    group->Show(true);
    EXPECT_EQ(a.GetAlpha(), 1);
    EXPECT_EQ(b.GetAlpha(), 1);
}

}  // namespace
}  // namespace nw::test
