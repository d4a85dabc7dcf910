/*
 * Animates a cell between two stored sizes by writing to its layout element, which lets the
 * surrounding layout make room. Initialize must come first, since it supplies the element and both
 * sizes. Highlight and Dim start a resize, then update the flag and raise their event, so
 * listeners run while the size may still be changing.
 */
#include "kit/casual/ChainCell.h"

#include "kit/casual/HighlighterCellChain.h"

#include "kit/motion/MotionEquations.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/ui/LayoutElement.h"

namespace nw {

void ChainCell::Initialize(HighlighterCellChain* chainOwner, bool horizontal, int index,
                           float normalW, float normalH, float highlightW, float highlightH) {
    layoutElement = GetEntity().GetComponent<LayoutElement>();
    chain = chainOwner;
    isHorizontal = horizontal;
    myIndex = index;
    normalWidth = normalW;
    normalHeight = normalH;
    highlightWidth = highlightW;
    highlightHeight = highlightH;
    SetWidth(normalWidth);
    SetHeight(normalHeight);
}

void ChainCell::Highlight() {
    ChangeSize(highlightWidth, highlightHeight);
    // Set before the event, so listeners already read the new state from IsHighlighted.
    isHighlighted_ = true;
    OnHighlight.Invoke();
}

void ChainCell::Dim() {
    ChangeSize(normalWidth, normalHeight);
    isHighlighted_ = false;
    OnDim.Invoke();
}

void ChainCell::ChangeSize(float width, float height) {
    // Two resizes would write the same element in turn. The new one starts from the size reached
    // so far, so an interruption causes no jump.
    StopRoutine(changingSizeEnum);
    changingSizeEnum = StartRoutine(C_ChangeSize(width, height), "C_ChangeSize");
}

Routine ChainCell::C_ChangeSize(float width, float height) {
    const double start = Time::GetTimeExact();
    const float fromWidth = GetWidth();
    const float fromHeight = GetHeight();
    for (;;) {
        // Subtracts in double and narrows only the short difference, which keeps it precise after
        // long play.
        const float elapsed = static_cast<float>(Time::GetTimeExact() - start);
        if (elapsed >= ChangeSizeDuration) break;
        const float t = MotionEquations::EaseOutElastic(elapsed / ChangeSizeDuration, 0.5f);
        // The elastic factor can pass 1, so the size may overshoot: from 100 to 150, a factor of
        // 1.1 gives 155.
        SetWidth(fromWidth + (width - fromWidth) * t);
        SetHeight(fromHeight + (height - fromHeight) * t);
        co_await NextFrame{};
    }
    // Settles on the exact size, whatever the last eased step gave.
    SetWidth(width);
    SetHeight(height);
}

float ChainCell::GetWidth() const {
    const LayoutElement* le = layoutElement.Get();
    if (!le) return 0;
    // The preferred size is used along the chain and the minimum size across it; SetWidth must
    // choose the same property, or a resize would start from the wrong value.
    return isHorizontal ? le->GetPreferredWidth() : le->GetMinWidth();
}

float ChainCell::GetHeight() const {
    const LayoutElement* le = layoutElement.Get();
    if (!le) return 0;
    return isHorizontal ? le->GetMinHeight() : le->GetPreferredHeight();
}

void ChainCell::SetWidth(float width) {
    LayoutElement* le = layoutElement.Get();
    if (!le) return;
    if (isHorizontal) {
        le->SetPreferredWidth(width);
    } else {
        le->SetMinWidth(width);
    }
}

void ChainCell::SetHeight(float height) {
    LayoutElement* le = layoutElement.Get();
    if (!le) return;
    if (isHorizontal) {
        le->SetMinHeight(height);
    } else {
        le->SetPreferredHeight(height);
    }
}

}  // namespace nw
