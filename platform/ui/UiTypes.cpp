/*
 * Fills the reflection registry with the UI components, their fields and the operations that can
 * be called on them by name. A single function does it in one pass: first the core and input
 * modules' types, then the UI enumerations, then the components, with a base class before the
 * classes derived from it. A function-local flag makes later calls return at once.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/InputTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UIRaycaster.h"
#include "platform/ui/UIRect.h"

namespace nw {

void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    // Set before any registration runs, so a call that comes back here from inside the work below
    // returns instead of registering twice.
    done = true;
    // Component is named as a base throughout this function but is not registered in it, so the
    // other modules' types go in first.
    RegisterCoreTypes();
    RegisterInputTypes();

    // The numbers here and below are written out, not taken from the enumerators, so renumbering
    // an enumeration in its header needs the same change here.
    RegisterEnum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", 0}});
    RegisterEnum<CanvasScaleMode>("CanvasScaleMode",
                                  {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    // The values run row by row, three to a row: row * 3 + column, with rows counted from the top
    // and columns from the left. MiddleRight is row 1, column 2, so 1 * 3 + 2 = 5.
    RegisterEnum<TextAlignment>("TextAlignment", {{"UpperLeft", 0},
                                                  {"UpperCenter", 1},
                                                  {"UpperRight", 2},
                                                  {"MiddleLeft", 3},
                                                  {"MiddleCenter", 4},
                                                  {"MiddleRight", 5},
                                                  {"LowerLeft", 6},
                                                  {"LowerCenter", 7},
                                                  {"LowerRight", 8}});
    RegisterEnum<LayoutDirection>("LayoutDirection", {{"Horizontal", 0}, {"Vertical", 1}});
    RegisterEnum<UIAnimationKind>("UIAnimationKind", {{"Fade", 0}, {"Scale", 1}, {"Slide", 2}});

    // The sorting members appear twice, as plain fields and as operations that go through their
    // setters.
    RegisterType<Canvas, Component>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Op("SetSortingOrder", &Canvas::SetSortingOrder)
        .Op("SetOverrideSorting", &Canvas::SetOverrideSorting);
    // Has no fields to list: UISubsystem::CollectTargets only asks whether a nested canvas carries
    // one and whether it is enabled.
    RegisterType<UIRaycaster, Component>("UIRaycaster");
    RegisterType<UIRect, Component>("UIRect")
        .Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("sizeDelta", &UIRect::sizeDelta)
        .Field("anchoredPosition", &UIRect::anchoredPosition);
    // Comes before Image and Text, which name Graphic as their base.
    RegisterType<Graphic, Component>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Op("SetRaycastTarget", &Graphic::SetRaycastTarget);
    // Lists only what Image adds; color and raycastTarget are registered once, on Graphic.
    RegisterType<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Op("SetSprite", &Image::SetSprite)
        .Op("SetFillAmount", &Image::SetFillAmount);
    RegisterType<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Op("SetText", &Text::SetText)
        .Op("SetFontSize", &Text::SetFontSize);
    // OnClick is registered as a field, next to the colours and the sound, while Click is the
    // operation, the same method UISubsystem::UpdatePointer calls when a press is released over
    // its button.
    RegisterType<Button, Component>("Button")
        .Field("interactable", &Button::interactable)
        .Field("clickSound", &Button::clickSound)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("OnClick", &Button::OnClick)
        .Op("SetInteractable", &Button::SetInteractable)
        .Op("Click", &Button::Click);
    // The normalized positions are offered as operations only, with no field of either name, so a
    // position is set through the method.
    RegisterType<ScrollRect, Component>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    // Arrange is also what UISubsystem::RefreshLayout calls on enabled groups; as an operation it
    // can be asked for outside that pass.
    RegisterType<LayoutGroup, Component>("LayoutGroup")
        .Field("direction", &LayoutGroup::direction)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("resizeToFit", &LayoutGroup::resizeToFit)
        .Op("Arrange", &LayoutGroup::Arrange);
    // Each size has both a field and a setter operation, so a size added to LayoutElement needs an
    // entry in both lists.
    RegisterType<LayoutElement, Component>("LayoutElement")
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Op("SetMinWidth", &LayoutElement::SetMinWidth)
        .Op("SetMinHeight", &LayoutElement::SetMinHeight)
        .Op("SetPreferredWidth", &LayoutElement::SetPreferredWidth)
        .Op("SetPreferredHeight", &LayoutElement::SetPreferredHeight);
    // Registers Apply, not the ApplyIfChanged that the layout pass calls.
    RegisterType<SafeArea, Component>("SafeArea").Op("Apply", &SafeArea::Apply);
    // The casts on Show and Hide spell out the signature, so the forms without arguments are the
    // ones registered.
    RegisterType<UIElement, Component>("UIElement")
        .Field("showDuration", &UIElement::showDuration)
        .Field("showDelay", &UIElement::showDelay)
        .Field("hideDuration", &UIElement::hideDuration)
        .Field("hideDelay", &UIElement::hideDelay)
        .Field("animation", &UIElement::animation)
        .Field("slideOffset", &UIElement::slideOffset)
        .Field("disableWhenHidden", &UIElement::disableWhenHidden)
        .Field("startVisible", &UIElement::startVisible)
        .Field("unscaledTime", &UIElement::unscaledTime)
        .Field("content", &UIElement::content)
        .Field("OnShowStarted", &UIElement::OnShowStarted)
        .Field("OnHideStarted", &UIElement::OnHideStarted)
        .Op("Show", static_cast<void (UIElement::*)()>(&UIElement::Show))
        .Op("Hide", static_cast<void (UIElement::*)()>(&UIElement::Hide))
        .Op("ShowInstant", &UIElement::ShowInstant)
        .Op("HideInstant", &UIElement::HideInstant);
    // Offers the same four operations under the same names as UIElement, with the same casts for
    // Show and Hide.
    RegisterType<UIElementGroup, Component>("UIElementGroup")
        .Field("elements", &UIElementGroup::elements)
        .Op("Show", static_cast<void (UIElementGroup::*)()>(&UIElementGroup::Show))
        .Op("Hide", static_cast<void (UIElementGroup::*)()>(&UIElementGroup::Hide))
        .Op("ShowInstant", &UIElementGroup::ShowInstant)
        .Op("HideInstant", &UIElementGroup::HideInstant);
}

}  // namespace nw
