#pragma once
// One cell of a HighlighterCellChain: a child UI entity with a layout element whose size the
// chain grows (highlight) and shrinks back (dim) with an elastic motion over 0.75 s.

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class HighlighterCellChain;
class LayoutElement;

class ChainCell : public Component {
public:
    // Length of a size change in seconds of game time.
    static constexpr float ChangeSizeDuration = 0.75f;

    GameEvent OnHighlight;
    GameEvent OnDim;

    Ref<HighlighterCellChain> chain;
    Ref<LayoutElement> layoutElement;
    int myIndex = 0;
    bool isHorizontal = true;
    float normalWidth = 0;
    float normalHeight = 0;
    float highlightWidth = 0;
    float highlightHeight = 0;
    RoutineHandle changingSizeEnum;

    // Takes the entity's layout element, stores the arguments and sets the normal size at once.
    void Initialize(HighlighterCellChain* chain, bool isHorizontal, int myIndex, float normalWidth,
                    float normalHeight, float highlightWidth, float highlightHeight);
    // Grows to the highlight size and raises OnHighlight.
    void Highlight();
    // Shrinks to the normal size and raises OnDim.
    void Dim();
    // Restarts the resize towards width x height.
    void ChangeSize(float width, float height);
    Routine C_ChangeSize(float width, float height);

    bool IsHighlighted() const { return isHighlighted_; }
    // The cell's size on its layout element: along a horizontal chain Width is the preferred
    // width and Height the minimum height; along a vertical one Width is the minimum width and
    // Height the preferred height. 0 without a layout element.
    float GetWidth() const;
    float GetHeight() const;
    void SetWidth(float width);
    void SetHeight(float height);

private:
    bool isHighlighted_ = false;
};

}  // namespace nw
