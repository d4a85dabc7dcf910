#pragma once
// The tutorial's guide text, one per UI: a box element with a line of text that can be moved to
// one of several fixed places, chosen by index.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Text;
class UIElement;
class UIRect;

class GuideBox : public Component {
public:
    // The first guide box created; a later one does not replace it while it lives.
    static inline Ref<GuideBox> Instance;

    Ref<UIElement> boxUIE;
    Ref<Text> guideTXT;
    // The places the box can be moved to.
    std::vector<Ref<UIRect>> positions;

    // Moves the box to the world position of positions[positionIndex], sets the text and
    // shows the box. An index outside positions (a caller error) is logged and leaves the
    // box where it is.
    void ShowGuide(const std::string& guide, int positionIndex);
    void HideGuide();

    // Becomes Instance unless a live guide box holds it.
    void Awake() override;

    // For tests, which run a fresh engine each: forgets Instance.
    static void ResetForTesting() { Instance.Reset(); }
};

}  // namespace nw
