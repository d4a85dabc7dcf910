#pragma once
// The glyphs of one font face rasterised at one pixel height into a texture.

#include <cstdint>
#include <string>
#include <vector>

namespace nw {

// A baked font: per-glyph placement and texture coordinates, and the face's line metrics.
class FontAtlas {
public:
    // Placement of a glyph relative to the pen on the baseline, in pixels with y up, its
    // texture coordinates and how far it moves the pen.
    struct Glyph {
        float left = 0, top = 0, right = 0, bottom = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    FontAtlas() = default;
    // Deletes the texture.
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Rasterises Latin text glyphs of the TrueType data at pixelHeight (ascent to descent)
    // into a single-channel texture; false with a reason when the font or the packing fails.
    bool Bake(const std::vector<unsigned char>& fontData, int pixelHeight, std::string& error);
    // The glyph of a code point; code points not baked get the glyph of '?'.
    const Glyph& GetGlyph(std::uint32_t codepoint) const;
    // The pixel height baked at.
    int GetPixelHeight() const { return pixelHeight_; }
    // Pixels from the baseline up to the top of the tallest glyphs.
    float GetAscent() const { return ascent_; }
    // Pixels from the baseline down to the bottom of the lowest glyphs (positive).
    float GetDescent() const { return descent_; }
    // Distance between the baselines of two lines.
    float GetLineHeight() const { return lineHeight_; }
    // The GL texture (red channel = coverage).
    unsigned int GetTexture() const { return texture_; }

private:
    unsigned int texture_ = 0;
    int pixelHeight_ = 0;
    float ascent_ = 0;
    float descent_ = 0;
    float lineHeight_ = 0;
    std::vector<Glyph> glyphs_;
    int fallbackIndex_ = 0;
};

}  // namespace nw
