#pragma once
// A row or column of UI cells (the children of an entity with a layout group) of which one at a
// time, by default, is enlarged with an elastic motion: used for menus and selectors.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class ChainCell;
class LayoutGroup;
class UIRect;

class HighlighterCellChain : public Component {
public:
    float highlightHeightMultiplier = 1.1f;
    float highlightWidthMultiplier = 1.1f;
    // Whether acting on the highlighted cell dims it.
    bool allowCellDeselection = true;
    bool oneCellAtATime = true;
    // The cell highlighted before the first frame; -1 for none.
    int defaultCell = -1;
    // Carry the cell index.
    IntEvent OnCellHighlighted;
    IntEvent OnCellDimmed;

    Ref<LayoutGroup> layoutController;
    Ref<UIRect> myRT;
    std::vector<Ref<ChainCell>> cells;
    float cellNormalWidth = 0;
    float cellNormalHeight = 0;
    float cellHighlightWidth = 0;
    float cellHighlightHeight = 0;
    bool isHorizontal = false;
    int lastHighlightedCellIndex = -1;

    // Highlights cell i; with oneCellAtATime the last highlighted one is dimmed after it (so
    // highlighting the last highlighted cell again leaves it dimmed but still the last one).
    void HighlightCell(int cellIndex);
    void DimCell(int cellIndex);
    // Dims cell i when it is the last highlighted one, else highlights it.
    void SwitchCell(int cellIndex);
    // The cells' button action: SwitchCell, unless deselection is off and i is highlighted.
    void CellAction(int cellIndex);
    void DimLastHighlighted();

    // Sizes and initialises the cells from the rect, the group's padding and the number of
    // children, then highlights defaultCell.
    void Start() override;

private:
    // The cell at index, or nullptr (logged) when there is none.
    ChainCell* GetCell(int cellIndex, const char* action);
};

}  // namespace nw
