/*
 * Divides a rect evenly among its child cells and tracks which cell was highlighted last. Start
 * measures the rect, hands each ChainCell its normal and highlighted size, and collects the cells
 * that later calls address by index. Button actions go from CellAction through SwitchCell to
 * HighlightCell or DimCell, which change the cell, update lastHighlightedCellIndex and then raise
 * the event. Before Start has run there are no cells, so these calls log a warning or do nothing.
 */
#include "kit/casual/HighlighterCellChain.h"

#include <string>

#include "kit/casual/ChainCell.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIRect.h"

namespace nw {

void HighlighterCellChain::Start() {
    myRT = GetEntity().GetComponent<UIRect>();
    layoutController = GetEntity().GetComponent<LayoutGroup>();
    const LayoutGroup* group = layoutController.Get();
    isHorizontal = group && group->direction == LayoutDirection::Horizontal;
    const std::vector<Transform*>& children = GetTransform().GetChildren();
    if (!children.empty() && myRT && group) {
        const Vector2 size = myRT->GetSize();
        // The group's padding counts in whole units.
        const float left = static_cast<float>(static_cast<int>(group->paddingLeft));
        const float right = static_cast<float>(static_cast<int>(group->paddingRight));
        const float top = static_cast<float>(static_cast<int>(group->paddingTop));
        const float bottom = static_cast<float>(static_cast<int>(group->paddingBottom));
        // Each child counts, even one without a ChainCell. A horizontal group 320 wide with
        // paddings of 10 and three children gives (320 - 10 - 10) / 3 = 100 per cell, and 110 when
        // highlighted at the default multiplier of 1.1.
        const float n = static_cast<float>(children.size());
        if (isHorizontal) {
            cellNormalWidth = (size.x - left - right) / n;
            cellNormalHeight = size.y - top - bottom;
        } else {
            cellNormalWidth = size.x - left - right;
            cellNormalHeight = (size.y - top - bottom) / n;
        }
        cellHighlightWidth = cellNormalWidth * highlightWidthMultiplier;
        cellHighlightHeight = cellNormalHeight * highlightHeightMultiplier;
        for (std::size_t i = 0; i < children.size(); ++i) {
            ChainCell* cell = children[i]->GetEntity().GetComponent<ChainCell>();
            if (!cell) continue;
            cell->Initialize(this, isHorizontal, static_cast<int>(i), cellNormalWidth,
                             cellNormalHeight, cellHighlightWidth, cellHighlightHeight);
            cells.push_back(Ref<ChainCell>(cell));
        }
    }
    if (defaultCell >= 0) HighlightCell(defaultCell);
}

ChainCell* HighlighterCellChain::GetCell(int cellIndex, const char* action) {
    // An index in range can still fail when its cell has been destroyed; that ends in the same
    // warning.
    if (cellIndex >= 0 && cellIndex < static_cast<int>(cells.size())) {
        if (ChainCell* cell = cells[cellIndex].Get()) return cell;
    }
    Log::Warning(std::string("HighlighterCellChain: cannot ") + action + " cell " +
                     std::to_string(cellIndex) + ", the chain has " + std::to_string(cells.size()) +
                     " cells",
                 this);
    return nullptr;
}

void HighlighterCellChain::HighlightCell(int cellIndex) {
    ChainCell* cell = GetCell(cellIndex, "highlight");
    if (!cell) return;
    cell->Highlight();
    // The old cell is dimmed before the new index is stored, because DimCell resets the index to
    // -1. With 1 highlighted, HighlightCell(3) enlarges 3, dims 1, raises OnCellDimmed(1), stores
    // 3 and raises OnCellHighlighted(3).
    if (oneCellAtATime && lastHighlightedCellIndex != -1) DimCell(lastHighlightedCellIndex);
    lastHighlightedCellIndex = cellIndex;
    OnCellHighlighted.Invoke(cellIndex);
}

void HighlighterCellChain::DimCell(int cellIndex) {
    ChainCell* cell = GetCell(cellIndex, "dim");
    if (!cell) return;
    cell->Dim();
    // Dimming some other cell, possible when oneCellAtATime is off, keeps the remembered index.
    if (cellIndex == lastHighlightedCellIndex) lastHighlightedCellIndex = -1;
    OnCellDimmed.Invoke(cellIndex);
}

void HighlighterCellChain::SwitchCell(int cellIndex) {
    if (cellIndex == lastHighlightedCellIndex) {
        DimCell(cellIndex);
    } else {
        HighlightCell(cellIndex);
    }
}

void HighlighterCellChain::CellAction(int cellIndex) {
    if (!allowCellDeselection) {
        // The cell's own state is asked here, not lastHighlightedCellIndex, so with several cells
        // highlighted none of them can be dimmed by its button.
        if (ChainCell* cell = GetCell(cellIndex, "act on"); !cell || cell->IsHighlighted()) return;
    }
    SwitchCell(cellIndex);
}

void HighlighterCellChain::DimLastHighlighted() {
    if (lastHighlightedCellIndex != -1) DimCell(lastHighlightedCellIndex);
}

}  // namespace nw
