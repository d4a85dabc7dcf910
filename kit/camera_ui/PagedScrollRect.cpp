/*
 * Keeps a current page index and moves the scroll view to that page's normalised position.
 * Initialize has to succeed first, because paging and the end of a drag do nothing until
 * initialized is set. Button-like steps and finished drags both end in GoToPage, which alone
 * changes the page after initialisation, replaces the running snap and raises the event. The snap
 * is a routine that writes the scroll value once per frame until its time is up.
 */
#include "kit/camera_ui/PagedScrollRect.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "kit/motion/MotionEquations.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/ui/ScrollRect.h"

namespace nw {

void PagedScrollRect::Awake() {
    if (!initialized) Initialize();
}

void PagedScrollRect::Initialize() {
    OnPageChanged = IntEvent();
    scrollRect = GetEntity().GetComponent<ScrollRect>();
    if (pagesCount < 2) {
        // One page (or none) has no page width; the pager stays inert rather than scroll
        // to a position that is not a number.
        Log::Error(fmt::format("PagedScrollRect on \"{}\": pagesCount must be at least 2, got {}",
                               GetEntity().GetName(), pagesCount),
                   this);
        return;
    }
    // The first page sits at 0 and the last at 1, so five pages have four gaps of 0.25 and page
    // index 3 rests at 0.75.
    pageWidth = 1.0f / float(pagesCount - 1);
    if (forceStartPage) {
        if (startPageNumber > pagesCount || startPageNumber <= 0) {
            Log::Error(
                "The start page number is out of range. Make sure it's greater than zero and "
                "less than or equal to the total pages count.",
                this);
            // A bad start number is not fatal: the pager goes to the page index it already holds
            // and still becomes initialised.
            SetScrollValue(float(curPageIndex) * pageWidth);
        } else {
            curPageIndex = startPageNumber - 1;
            SetScrollValue(float(curPageIndex) * pageWidth);
        }
    }
    initialized = true;
}

float PagedScrollRect::GetScrollValue() const {
    const ScrollRect* s = scrollRect.Get();
    if (!s) return 0;
    const Vector2 p = s->GetNormalizedPosition();
    return scrollDirection == ScrollDirection::Vertical ? p.y : p.x;
}

void PagedScrollRect::SetScrollValue(float value) {
    ScrollRect* s = scrollRect.Get();
    if (!s) return;
    if (scrollDirection == ScrollDirection::Vertical) {
        s->SetVerticalNormalizedPosition(value);
    } else {
        s->SetHorizontalNormalizedPosition(value);
    }
}

void PagedScrollRect::GoToPage(int pageIndex, bool immediate) {
    if (!initialized) return;
    if (pageIndex < 0 || pageIndex >= pagesCount) {
        Log::Error(
            "The page index is out of range. Make sure it's greater than or equal to zero and "
            "less than the total pages count.",
            this);
        return;
    }
    const int previous = curPageIndex;
    // Set before the routine starts, since MovingToCurPage reads its destination from
    // curPageIndex.
    curPageIndex = pageIndex;
    // Two snaps running at once would both write the scroll value each frame.
    StopRoutine(movingToCurPageEnum);
    movingToCurPageEnum = RoutineHandle();
    if (immediate) {
        SetScrollValue(pageWidth * float(curPageIndex));
    } else {
        movingToCurPageEnum = StartRoutine(MovingToCurPage());
    }
    if (curPageIndex != previous) {
        Trace::Emit(trace_events::PageChanged,
                    {{"pager", GetEntity().GetName()}, {"page", curPageIndex}});
        OnPageChanged.Invoke(curPageIndex);
    }
}

Routine PagedScrollRect::MovingToCurPage() {
    const float start = Time::GetTime();
    const float end = start + changingPageDuration;
    // Starting from the actual position lets a snap continue smoothly from wherever a drag or an
    // interrupted snap left the view.
    const float from = GetScrollValue();
    const float to = pageWidth * float(curPageIndex);
    // No exact placement after the loop: the pager rests where the last frame put it.
    while (Time::GetTime() < end) {
        const float t = (Time::GetTime() - start) / changingPageDuration;
        SetScrollValue(from + (to - from) * MotionEquations::EaseOut(t, 2));
        co_await NextFrame();
    }
}

void PagedScrollRect::GoToNextPage() {
    if (curPageIndex + 1 < pagesCount) GoToPage(curPageIndex + 1, false);
}

void PagedScrollRect::GoToPreviousPage() {
    if (curPageIndex - 1 >= 0) GoToPage(curPageIndex - 1, false);
}

void PagedScrollRect::OnBeginDrag(const DragEventData&) {
    // curPageIndex keeps the interrupted snap's destination, so OnEndDrag measures the drag from
    // that page.
    StopRoutine(movingToCurPageEnum);
    movingToCurPageEnum = RoutineHandle();
}

void PagedScrollRect::OnEndDrag(const DragEventData&) {
    if (!initialized) return;
    // Signed distance from the current page, in pages. With five pages, page index 1 and a scroll
    // value of 0.6, this is 0.6 / 0.25 - 1 = 1.4.
    const float offset = GetScrollValue() / pageWidth - float(curPageIndex);
    const float distance = std::fabs(offset);
    int target = curPageIndex;
    if (distance >= pageChangePercentage) {
        int pages = 1;
        if (distance > 1) {
            const float whole = std::floor(distance);
            // Whole pages count fully and the remainder must pass the threshold again: at 0.25, a
            // distance of 1.4 moves two pages but 1.2 only one.
            pages = int(whole) + (distance - whole >= pageChangePercentage ? 1 : 0);
        }
        target = curPageIndex + (offset > 0 ? pages : -pages);
    }
    // Clamping matters because GoToPage rejects an outside index without snapping. An unchanged
    // target still snaps back, raising no event.
    GoToPage(std::clamp(target, 0, pagesCount - 1), false);
}

}  // namespace nw
