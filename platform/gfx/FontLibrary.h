#pragma once
// The UI's fonts: a regular and a bold face, baked on demand at a few pixel heights.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/FontAtlas.h"

namespace nw {

// Loads the font files once and keeps one atlas per face and size step.
class FontLibrary {
public:
    // Reads both TrueType files (a missing bold face falls back to the regular one) and bakes
    // a first atlas; false with a reason naming the file on failure.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    // Load with the system's DejaVu Sans faces, which every drawing pass uses.
    bool LoadDefaultFaces(std::string& error);
    // The atlas for text of pixelHeight: baked at the smallest size step not below it (so
    // animated sizes share atlases), or the largest step above that; nullptr when baking failed.
    const FontAtlas* GetAtlas(bool bold, float pixelHeight);

private:
    std::vector<unsigned char> regular_;
    std::vector<unsigned char> bold_;
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace nw
