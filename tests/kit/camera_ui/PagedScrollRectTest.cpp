#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/PagedScrollRect.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

// A 200 x 400 view centred on the 1080 x 1920 screen paging a 1000-wide content: 800 pixels
// hidden, so a page (0.25 of the scroll with five pages) is 200 pixels.
class PagedScrollRectTest : public UiFixture {
protected:
    PagedScrollRectTest() { RegisterKitCameraUiTypes(); }

    PagedScrollRect& Make(int pagesCount = 5, bool forceStartPage = false, int startPage = 1) {
        Canvas& canvas = MakeCanvas("Canvas");
        Image& image = MakeImage("View", canvas.GetEntity(), Vector2(200, 400), Vector2(0));
        UIRect& content = MakeRect("Content", image.GetEntity(), Vector2(1000, 400), Vector2(0));
        content.SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
        content.SetPivot(Vector2(0, 0.5f));
        Entity& view = image.GetEntity();
        // The pager initialises when created: its fields go in before it wakes.
        view.SetActive(false);
        auto* scroll = view.AddComponent<ScrollRect>();
        scroll->content = &content;
        scroll->horizontal = true;
        scroll->vertical = false;
        pager = view.AddComponent<PagedScrollRect>();
        pager->pagesCount = pagesCount;
        pager->forceStartPage = forceStartPage;
        pager->startPageNumber = startPage;
        view.SetActive(true);
        pager->OnPageChanged.AddListener([this](int page) { changes.push_back(page); });
        return *pager;
    }

    PagedScrollRect* pager = nullptr;
    std::vector<int> changes;
    LogCapture log;
};

// Where a drag ends decides the page: a quarter of a page changes it, and every further
// whole page counts once the remainder passes a quarter too.
TEST_F(PagedScrollRectTest, TheEndOfADragChoosesThePageByTheDistanceDragged) {
    PagedScrollRect& p = Make();
    struct Case {
        int from;
        float scrollValue;
        int page;
    };
    const Case cases[] = {
        {0, 0.05f, 0},  // offset 0.2: snaps back
        {0, 0.07f, 1},  // offset 0.28
        {0, 0.6f, 3},   // offset 2.4
        {0, 0.55f, 2},  // offset 2.2
        {0, 0.3f, 1},   // offset 1.2: one page
        {3, 0.6f, 2},   // backwards, offset -0.6
        {3, 0.2f, 1},   // offset -2.2
        {2, 1.0f, 4},   // dragged to the far end: the last page
        {4, 0.95f, 4},  // offset -0.2 on the last page
    };
    for (const Case& c : cases) {
        p.GoToPage(c.from, true);
        changes.clear();
        p.SetScrollValue(c.scrollValue);
        p.OnEndDrag(DragEventData{});
        EXPECT_EQ(p.curPageIndex, c.page) << c.from << " " << c.scrollValue;
        EXPECT_EQ(changes, c.page == c.from ? std::vector<int>{} : std::vector<int>{c.page});
        // The snap eases there over changingPageDuration (and rests within a hair of it).
        engine.RunSeconds(0.3f);
        EXPECT_NEAR(p.GetScrollValue(), 0.25f * c.page, 0.005f) << c.from << " " << c.scrollValue;
    }
}

TEST_F(PagedScrollRectTest, PagesAreReachedByIndexOrStepAndOutOfRangeIsRefused) {
    PagedScrollRect& p = Make();
    p.GoToPage(4, true);
    EXPECT_FLOAT_EQ(p.GetScrollValue(), 1);
    p.GoToNextPage();  // on the last page: nothing, and no message
    EXPECT_EQ(p.curPageIndex, 4);
    EXPECT_TRUE(log.GetLines().empty());
    p.GoToPage(5, false);
    EXPECT_TRUE(
        log.Contains("The page index is out of range. Make sure it's greater than or "
                     "equal to zero and less than the total pages count."));
    p.GoToPage(-1, true);
    EXPECT_EQ(p.curPageIndex, 4);
    EXPECT_EQ(changes, std::vector<int>{4});
    p.GoToPreviousPage();
    EXPECT_EQ(p.curPageIndex, 3);
    // The snap is eased out (power 2): a third of the way in time it has covered 5/9.
    engine.RunSeconds(1.0f / 12);
    EXPECT_NEAR(p.GetScrollValue(), 1 - 0.25f * 5 / 9, 0.01f);
    engine.RunSeconds(0.3f);
    p.GoToPage(0, false);
    p.GoToPreviousPage();  // already on the way to the first page
    EXPECT_EQ(changes, (std::vector<int>{4, 3, 0}));
}

TEST_F(PagedScrollRectTest, AForcedStartPageIsJumpedToAndABadOneLeavesTheFirstPage) {
    PagedScrollRect* p = &Make(5, true, 3);
    EXPECT_EQ(p->curPageIndex, 2);
    EXPECT_FLOAT_EQ(p->GetScrollValue(), 0.5f);
    EXPECT_TRUE(log.GetLines().empty());
    for (int bad : {0, 6}) {
        Destroy(p->GetEntity().GetParent());
        engine.RunFrames(1);
        p = &Make(5, true, bad);
        EXPECT_EQ(p->curPageIndex, 0) << bad;
        EXPECT_FLOAT_EQ(p->GetScrollValue(), 0) << bad;
        EXPECT_TRUE(
            log.Contains("The start page number is out of range. Make sure it's greater "
                         "than zero and less than or equal to the total pages count."));
    }
}

// Built by the level loader, the pager jumps to its start page while the scene wakes, before
// any layout pass has run.
TEST_F(PagedScrollRectTest, AForcedStartPageWorksFromLevelData) {
    engine.LoadScene(R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "View", "components": [
        {"type": "UIRect", "sizeDelta": [200, 400]},
        {"type": "Image"},
        {"type": "ScrollRect", "content": {"ref": "Canvas/View/Content"}, "horizontal": true,
         "vertical": false},
        {"type": "PagedScrollRect", "forceStartPage": true, "startPageNumber": 4}],
        "children": [{"name": "Content", "components": [{"type": "UIRect", "anchorMin": [0, 0.5],
          "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [1000, 400]}]}]}]}]})");
    engine.RunFrames(1);
    auto* p = engine.Get().GetActiveScene().Find("Canvas/View")->GetComponent<PagedScrollRect>();
    EXPECT_EQ(p->curPageIndex, 3);
    EXPECT_NEAR(p->GetScrollValue(), 0.75f, 1e-4);
}

TEST_F(PagedScrollRectTest, OnePageIsRefusedWithAMessageInsteadOfAnUndefinedPageWidth) {
    PagedScrollRect& p = Make(1);
    EXPECT_FALSE(p.initialized);
    EXPECT_TRUE(log.Contains("pagesCount must be at least 2, got 1"));
    p.GoToPage(0, true);
    p.OnEndDrag(DragEventData{});
    EXPECT_EQ(p.GetScrollValue(), 0);
}

// Through the UI: a finger dragging the content a page's half to the left turns the page
// when it lets go, and a new drag stops a running snap where it stands.
TEST_F(PagedScrollRectTest, TheUiDragsThePagerAndItSnapsWhenTheFingerLetsGo) {
    PagedScrollRect& p = Make();
    engine.RunFrames(1);
    Press(Vector2(540, 960));
    MoveTo(Vector2(480, 960));
    MoveTo(Vector2(440, 960));  // 100 pixels: half a page
    Release(Vector2(440, 960));
    EXPECT_EQ(changes, std::vector<int>{1});
    engine.RunSeconds(0.3f);
    EXPECT_NEAR(p.GetScrollValue(), 0.25f, 0.005f);

    p.GoToPage(3, false);
    engine.RunFrames(3);
    Press(Vector2(540, 960));
    MoveTo(Vector2(560, 960));  // the drag begins: the snap stops here
    const float held = p.GetScrollValue();
    engine.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(p.GetScrollValue(), held);
    EXPECT_LT(held, 0.7f);
    Release(Vector2(560, 960));
    engine.RunSeconds(0.3f);
    EXPECT_NEAR(p.GetScrollValue(), 0.25f * p.curPageIndex, 0.005f);
}

}  // namespace
}  // namespace nw::test
