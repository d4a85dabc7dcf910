/*
 * Turns TrueType data into one coverage texture and a flat glyph table, and finds glyphs in that
 * table by code point. The list of code point ranges fixes the table's order: baking packs each
 * range at a running offset and lookup works out the same offset from the same list. Bake must
 * succeed before GetGlyph, which indexes the table unchecked, and it needs the GL functions loaded
 * and a context current.
 */
#include "platform/gfx/FontAtlas.h"

// Static linkage keeps these copies private, so other libraries may bundle their own. The
// rectangle packer comes first so that the font packer uses it.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/gfx/GlFunctions.h"

namespace nw {

namespace {

struct CodepointRange {
    std::uint32_t first;
    int count;
};

// Printable ASCII, Latin-1 and the typographic punctuation that text editors slip in.
constexpr CodepointRange kRanges[] = {
    {32, 95},    {160, 96},   {0x2013, 2}, {0x2018, 4},
    {0x201C, 4}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1},
};

// Adds up the counts of the ranges before the matching one, then the place within it: U+2019 gives
// 95 + 96 + 2 + 1 = 194. Outside every range the answer is -1.
int IndexOf(std::uint32_t codepoint) {
    int base = 0;
    for (const CodepointRange& r : kRanges) {
        if (codepoint >= r.first && codepoint < r.first + static_cast<std::uint32_t>(r.count)) {
            return base + static_cast<int>(codepoint - r.first);
        }
        base += r.count;
    }
    return -1;
}

constexpr int GlyphCount() {
    int n = 0;
    for (const CodepointRange& r : kRanges) n += r.count;
    return n;
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (texture_ != 0) Gl().DeleteTextures(1, &texture_);
}

bool FontAtlas::Bake(const std::vector<unsigned char>& fontData, int pixelHeight,
                     std::string& error) {
    stbtt_fontinfo info;
    // stb_truetype is told no data length, so the empty check has to come before its calls.
    if (fontData.empty() || stbtt_InitFont(&info, fontData.data(),
                                           stbtt_GetFontOffsetForIndex(fontData.data(), 0)) == 0) {
        error = "the font data is not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    std::vector<stbtt_packedchar> packed(GlyphCount());
    stbtt_pack_range ranges[std::size(kRanges)];
    int offset = 0;
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        ranges[i] = {};
        ranges[i].font_size = static_cast<float>(pixelHeight);
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = kRanges[i].count;
        // Each range writes into its own stretch of packed, which must not be resized until
        // packing is done.
        ranges[i].chardata_for_range = packed.data() + offset;
        offset += kRanges[i].count;
    }

    // Start small and grow until every glyph fits; the glyph area grows with the square of
    // the size, so one guess would waste memory at small sizes.
    int width = 256;
    int height = 256;
    std::vector<unsigned char> pixels;
    for (;;) {
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_pack_context context;
        // The 0 means rows without gaps; the 1 leaves a pixel between glyphs, so that linear
        // filtering does not pick up a neighbour's edge.
        if (stbtt_PackBegin(&context, pixels.data(), width, height, 0, 1, nullptr) == 0) {
            error = "cannot start packing glyphs";
            return false;
        }
        const int ok = stbtt_PackFontRanges(&context, fontData.data(), 0, ranges,
                                            static_cast<int>(std::size(kRanges)));
        stbtt_PackEnd(&context);
        if (ok != 0) break;
        // Tested after a failed attempt, so 4096 by 4096 itself is still tried.
        if (width >= 4096 && height >= 4096) {
            error = "glyphs of " + std::to_string(pixelHeight) + " pixels do not fit a texture";
            return false;
        }
        // Doubling the shorter side, width first on a tie, goes 256x256, 512x256, 512x512 and so
        // on.
        if (width <= height) {
            width *= 2;
        } else {
            height *= 2;
        }
    }

    // Members change only from here on, so a failed Bake leaves an earlier result usable.
    glyphs_.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = glyphs_[i];
        g.left = p.xoff;
        g.right = p.xoff2;
        g.top = -p.yoff;  // stb measures downward from the baseline
        g.bottom = -p.yoff2;
        g.u0 = static_cast<float>(p.x0) / static_cast<float>(width);
        g.u1 = static_cast<float>(p.x1) / static_cast<float>(width);
        // The bitmap's first row is uploaded at v = 0, so v0 belongs to the glyph's top edge and
        // v1 to its bottom.
        g.v0 = static_cast<float>(p.y0) / static_cast<float>(height);
        g.v1 = static_cast<float>(p.y1) / static_cast<float>(height);
        g.advance = p.xadvance;
    }
    fallbackIndex_ = IndexOf('?');
    pixelHeight_ = pixelHeight;
    ascent_ = static_cast<float>(ascent) * scale;
    // The font's descent is negative below the baseline; the sign is turned to give a positive
    // distance.
    descent_ = static_cast<float>(-descent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale;

    // Baking again reuses the texture name and replaces its image.
    if (texture_ == 0) Gl().GenTextures(1, &texture_);
    Gl().BindTexture(GL_TEXTURE_2D, texture_);
    Gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Gl().TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                    pixels.data());
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Gl().BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t codepoint) const {
    const int index = IndexOf(codepoint);
    return glyphs_[index >= 0 ? index : fallbackIndex_];
}

}  // namespace nw
