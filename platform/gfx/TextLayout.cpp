/*
 * Turns a string into positioned glyph quads. Draw has the bytes decoded into codepoints_, splits
 * those into index ranges in lines_, places the block and its lines by the alignment and adds a
 * quad for each visible glyph. The steps hand their results on through these two buffers, so they
 * must run in that order.
 */
#include "platform/gfx/TextLayout.h"

#include <cmath>

#include "platform/gfx/FontAtlas.h"
#include "platform/gfx/UiBatch.h"

namespace nw {

namespace {

constexpr std::uint32_t kReplacement = '?';

bool IsSpace(std::uint32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// A lead byte tells how many bytes follow and gives the top bits; each follower adds six more. C3
// A9 gives 3, then 3 * 64 + 0x29 = 233.
void TextLayout::Decode(const std::string& text) {
    codepoints_.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        int extra = -1;
        std::uint32_t c = lead;
        if (lead < 0x80) {
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        }
        // Catches a byte that can't start a sequence and a sequence cut off by the end of the
        // text, so the loop below never reads past n.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
            codepoints_.push_back(kReplacement);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (!valid) {
            codepoints_.push_back(kReplacement);
            // Skips just the lead byte: an ordinary letter after a broken sequence is decoded
            // afresh and not lost.
            ++i;
            continue;
        }
        // Dropped so that CR LF gives one break and no extra glyph.
        if (c != '\r') codepoints_.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

float TextLayout::Measure(const FontAtlas& atlas, float scale, std::size_t begin,
                          std::size_t end) const {
    // Trailing spaces take no room when aligning ("Hack " centres like "Hack").
    while (end > begin && IsSpace(codepoints_[end - 1])) --end;
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) width += atlas.GetGlyph(codepoints_[i]).advance;
    return width * scale;
}

// Lines are ranges [begin, end). With advances of 10 and maxWidth 45, "ab cd" overflows at d (40 +
// 10): [0, 2) is pushed, the space is dropped and the next line starts at c.
void TextLayout::BreakLines(const FontAtlas& atlas, float scale, float maxWidth) {
    lines_.clear();
    std::size_t begin = 0;
    std::size_t lastSpace = std::string::npos;
    float width = 0;
    auto push = [&](std::size_t end) { lines_.push_back({begin, end, 0.0f}); };
    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        const std::uint32_t c = codepoints_[i];
        if (c == '\n') {
            push(i);
            begin = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        const float advance = atlas.GetGlyph(c).advance * scale;
        // A space may hang over the edge, since Measure trims it. i > begin keeps a line from
        // being broken before its first character.
        if (maxWidth > 0 && !IsSpace(c) && width + advance > maxWidth && i > begin) {
            if (lastSpace != std::string::npos) {
                push(lastSpace);
                begin = lastSpace + 1;
            } else {
                push(i);
                begin = i;
            }
            lastSpace = std::string::npos;
            width = 0;
            // The characters from the new begin up to i have moved down a line, so their width is
            // counted again; c is added below.
            for (std::size_t k = begin; k < i; ++k) {
                width += atlas.GetGlyph(codepoints_[k]).advance * scale;
            }
        }
        if (IsSpace(c)) lastSpace = i;
        width += advance;
    }
    // Runs even for empty text, so lines_.size() - 1 in Draw can't wrap around.
    push(codepoints_.size());
    for (Line& line : lines_) line.width = Measure(atlas, scale, line.begin, line.end);
}

void TextLayout::Draw(UiBatch& batch, const FontAtlas& atlas, float pixelHeight,
                      const std::string& text, const Rect2D& rect, TextAlignment alignment,
                      const Color& color) {
    if (atlas.GetPixelHeight() <= 0) return;
    const float scale = pixelHeight / static_cast<float>(atlas.GetPixelHeight());
    Decode(text);
    // A tiny slack keeps a line that fits exactly from wrapping on rounding.
    BreakLines(atlas, scale, rect.width + 0.5f);

    const float ascent = atlas.GetAscent() * scale;
    const float descent = atlas.GetDescent() * scale;
    const float lineHeight = atlas.GetLineHeight() * scale;
    // Top of the first line to bottom of the last: ascent 12, descent 4, line height 20 and three
    // lines give 56.
    const float blockHeight = ascent + descent + lineHeight * static_cast<float>(lines_.size() - 1);

    float top = rect.y + rect.height;
    switch (alignment) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            // top is the block's upper edge: a block 20 high in a rect from 100 to 160 gets 140
            // and fills 120 to 140.
            top = rect.y + (rect.height + blockHeight) * 0.5f;
            break;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            top = rect.y + blockHeight;
            break;
        default:
            break;
    }
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right

    float baseline = top - ascent;
    for (const Line& line : lines_) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - line.width;
        // Whole pixels keep glyphs drawn at their baked size crisp.
        float penX = std::round(x);
        const float penY = std::round(baseline);
        // Only the line's start is rounded; the pen keeps its fractions, so rounding errors don't
        // add up along the line.
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const FontAtlas::Glyph& g = atlas.GetGlyph(codepoints_[i]);
            // A glyph with an empty box adds no quad but still moves the pen.
            if (g.right > g.left && g.top > g.bottom) {
                UiBatch::Quad quad;
                quad.x0 = penX + g.left * scale;
                quad.x1 = penX + g.right * scale;
                quad.y0 = penY + g.bottom * scale;
                quad.y1 = penY + g.top * scale;
                quad.u0 = g.u0;
                quad.u1 = g.u1;
                quad.v0 = g.v0;
                quad.v1 = g.v1;
                batch.Add(quad, color, UiBatch::Fill::Glyph, atlas.GetTexture());
            }
            penX += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

}  // namespace nw
