#pragma once
// Turns the scroll view on its entity into a pager that snaps to whole pages: page i sits at
// the normalised scroll position i / (pagesCount - 1). A drag that passes
// pageChangePercentage of a page changes page when it ends; a shorter one snaps back.

#include "kit/camera_ui/ScrollDirection.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IEndDragHandler.h"

namespace nw {

class ScrollRect;

class PagedScrollRect : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    // Number of pages; at least 2.
    int pagesCount = 5;
    ScrollDirection scrollDirection = ScrollDirection::Horizontal;
    // Fraction of a page a drag must pass to change page.
    float pageChangePercentage = 0.25f;
    // Seconds of the snapping move.
    float changingPageDuration = 0.25f;
    // Jump to startPageNumber at initialisation.
    bool forceStartPage = false;
    // Page to start on, counted from 1.
    int startPageNumber = 1;
    // Raised with the new page index (from 0). Created anew by Initialize: add listeners at
    // run time, after initialisation.
    IntEvent OnPageChanged;
    bool initialized = false;
    // The scroll view on this entity (found by Initialize).
    Ref<ScrollRect> scrollRect;
    // Normalised scroll distance of one page.
    float pageWidth = 0;
    // Current page, from 0.
    int curPageIndex = 0;
    // The running snap.
    RoutineHandle movingToCurPageEnum;

    // Initialize unless already initialised.
    void Awake() override;
    // Creates OnPageChanged anew, finds the scroll view, computes pageWidth and, with
    // forceStartPage, jumps to the start page (logging when it is out of range).
    void Initialize();
    // Makes pageIndex the current page: at once when immediate, else by an eased snap over
    // changingPageDuration. Raises OnPageChanged when the page changed; logs and does nothing
    // for an index outside 0..pagesCount-1.
    void GoToPage(int pageIndex, bool immediate);
    // The next or previous page, animated; nothing at the last or first page.
    void GoToNextPage();
    void GoToPreviousPage();
    // The scroll view's normalised position along scrollDirection (0 without a scroll view).
    float GetScrollValue() const;
    void SetScrollValue(float value);

    // The finger takes over: the running snap stops.
    void OnBeginDrag(const DragEventData& data) override;
    // Chooses the page from the drag distance and snaps to it.
    void OnEndDrag(const DragEventData& data) override;

private:
    Routine MovingToCurPage();
};

}  // namespace nw
