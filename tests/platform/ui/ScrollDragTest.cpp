#include <string>
#include <vector>

#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

// Notes each call-back with the scroll view's vertical position at that moment.
class DragWatcher : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(const DragEventData& data) override {
        Note("begin", data);
        if (destroyOnBegin) Destroy(&GetEntity());
    }
    void OnEndDrag(const DragEventData& data) override { Note("end", data); }
    void Note(const char* what, const DragEventData& data) {
        float y = GetEntity().GetComponent<ScrollRect>()->GetNormalizedPosition().y;
        log->push_back(name + " " + what + " " + std::to_string(int(data.position.y)) + " " +
                       std::to_string(int(y * 100 + 0.5f)));
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    bool destroyOnBegin = false;
};

// A 200 x 400 view centred on the screen scrolling a 1000-high content, showing its top.
class ScrollDragTest : public UiFixture {
protected:
    ScrollDragTest() {
        Canvas& canvas = MakeCanvas("Canvas");
        Image& image = MakeImage("View", canvas.GetEntity(), Vector2(200, 400), Vector2(0));
        UIRect& content = MakeRect("Content", image.GetEntity(), Vector2(200, 1000), Vector2(0));
        content.SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
        content.SetPivot(Vector2(0.5f, 1));
        view = &image.GetEntity();
        first = AddWatcher("first");
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = &content;
        second = AddWatcher("second");
        engine.RunFrames(1);
    }
    DragWatcher* AddWatcher(const char* name) {
        auto* w = view->AddComponent<DragWatcher>();
        w->name = name;
        w->log = &log;
        return w;
    }
    Entity* view = nullptr;
    ScrollRect* scroll = nullptr;
    DragWatcher* first = nullptr;
    DragWatcher* second = nullptr;
    std::vector<std::string> log;
};

// The drag begins in the frame the press passes the threshold, before the content moves
// (position 100 = top), and ends on release after the last move (300 of 600 pixels: 50).
TEST_F(ScrollDragTest, BeginAndEndReachEveryHandlerOnTheScrollViewInOrder) {
    Press(Vector2(540, 900));
    MoveTo(Vector2(540, 905));  // within the threshold: no drag yet
    EXPECT_TRUE(log.empty());
    MoveTo(Vector2(540, 1000));
    MoveTo(Vector2(540, 1150));
    Release(Vector2(540, 1200));
    EXPECT_EQ(log, (std::vector<std::string>{"first begin 1000 100", "second begin 1000 100",
                                             "first end 1200 50", "second end 1200 50"}));
    // A tap without travel is no drag.
    log.clear();
    Press(Vector2(540, 900));
    Release(Vector2(540, 903));
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollDragTest, AHandlerThatDestroysTheScrollViewEndsTheDragQuietly) {
    second->SetEnabled(false);  // disabled handlers are skipped
    first->destroyOnBegin = true;
    Press(Vector2(540, 900));
    MoveTo(Vector2(540, 1000));
    Release(Vector2(540, 1100));
    EXPECT_EQ(log, (std::vector<std::string>{"first begin 1000 100"}));
}

}  // namespace
}  // namespace nw::test
