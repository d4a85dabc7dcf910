/*
 * Shows and hides the tutorial's guide text through references that may be unset. ShowGuide moves
 * the box first and shows it last, so that it appears in its new place with its new text. A
 * missing reference skips the steps that need it and leaves the others to run.
 */
#include "kit/casual/GuideBox.h"

#include "platform/base/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

void GuideBox::Awake() {
    if (Instance && Instance.Get() != this) return;
    Instance = this;
}

void GuideBox::ShowGuide(const std::string& guide, int positionIndex) {
    UIElement* box = boxUIE.Get();
    if (positionIndex < 0 || positionIndex >= static_cast<int>(positions.size())) {
        Log::Warning("GuideBox: no guide position " + std::to_string(positionIndex) + " (" +
                     std::to_string(positions.size()) + " configured)");
    } else if (const UIRect* place = positions[positionIndex].Get(); place && box) {
        box->GetTransform().SetPosition(place->GetTransform().GetPosition());
    }
    if (Text* text = guideTXT.Get()) text->SetText(guide);
    if (box) box->Show();
    // The trace event is emitted even when the box or the text is unset.
    Trace::Emit(trace_events::GuideShown, {{"text", guide}});
}

void GuideBox::HideGuide() {
    if (UIElement* box = boxUIE.Get()) box->Hide();
}

}  // namespace nw
