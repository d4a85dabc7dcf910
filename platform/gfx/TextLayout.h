#pragma once
// Lays a label's text out in its rect: lines broken at newlines and, where a line is wider
// than the rect, at the last space (or inside a word that alone is too wide), aligned as the
// label asks.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/Rect2D.h"
#include "platform/ui/TextAlignment.h"

namespace nw {

class FontAtlas;
class UiBatch;

// Turns text into glyph quads; its buffers are reused from call to call.
class TextLayout {
public:
    // Appends the glyph quads of UTF-8 text, pixelHeight tall, laid out in rect (screen
    // pixels, y up), to batch.
    void Draw(UiBatch& batch, const FontAtlas& atlas, float pixelHeight, const std::string& text,
              const Rect2D& rect, TextAlignment alignment, const Color& color);

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;
    };

    void Decode(const std::string& text);
    void BreakLines(const FontAtlas& atlas, float scale, float maxWidth);
    float Measure(const FontAtlas& atlas, float scale, std::size_t begin, std::size_t end) const;

    std::vector<std::uint32_t> codepoints_;
    std::vector<Line> lines_;
};

}  // namespace nw
