#pragma once
// A UI text label. Labels do not catch the pointer unless raycastTarget is set, so a label
// on a button never hides the button from a press.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace nw {

class Text : public Graphic {
public:
    std::string text;
    // Font size in canvas units.
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    Text() { raycastTarget = false; }

    // Replaces the text shown.
    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    void SetFontSize(float size) { fontSize = size; }
    float GetFontSize() const { return fontSize; }
    void SetAlignment(TextAlignment a) { alignment = a; }
    TextAlignment GetAlignment() const { return alignment; }
};

}  // namespace nw
