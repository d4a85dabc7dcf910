#pragma once
// What the designer tools draw over a frame: coloured lines in the world and panels of text
// on the screen. Filled by the front end each frame and drawn after the game's own picture.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/Rect2D.h"

namespace nw {

struct DebugDrawing {
    // A segment in world units, drawn over the world (walls do not hide it).
    struct Line {
        Vector3 from{0.0f};
        Vector3 to{0.0f};
        Color color;
    };
    // A filled rectangle in screen pixels (origin bottom-left, y up).
    struct Box {
        Rect2D rect;
        Color color;
    };
    // One line of text, left-aligned and centred vertically in rect (screen pixels) and cut
    // off at its right edge.
    struct Label {
        Rect2D rect;
        std::string text;
        float pixelHeight = 14;
        Color color;
    };

    std::vector<Line> lines;
    // Drawn in order, all boxes before all labels.
    std::vector<Box> boxes;
    std::vector<Label> labels;

    void Clear() {
        lines.clear();
        boxes.clear();
        labels.clear();
    }
    bool IsEmpty() const { return lines.empty() && boxes.empty() && labels.empty(); }
};

}  // namespace nw
