/*
 * Holds the bytes of two font faces and bakes atlases from them the first time a size is wanted. A
 * requested height is rounded to a size step, and face and step together form the cache key. Load
 * must come first and needs GL ready, since it bakes one atlas itself.
 */
#include "platform/gfx/FontLibrary.h"

#include <fstream>
#include <iterator>

#include "platform/base/Log.h"

namespace nw {

namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Sizes atlases are baked at; text in between is drawn slightly scaled down.
constexpr int kSizeSteps[] = {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Takes the first step that is large enough: 17 gives 20 and 24 gives 24, while anything above 192
// gets 192.
int SizeStepFor(float pixelHeight) {
    for (int step : kSizeSteps) {
        if (static_cast<float>(step) >= pixelHeight) return step;
    }
    return kSizeSteps[std::size(kSizeSteps) - 1];
}

}  // namespace

bool FontLibrary::Load(const std::string& regularPath, const std::string& boldPath,
                       std::string& error) {
    if (!ReadFile(regularPath, regular_)) {
        error = "cannot read font " + regularPath;
        return false;
    }
    if (!ReadFile(boldPath, bold_)) {
        Log::Warning("cannot read font " + boldPath + "; bold text uses the regular face");
        bold_ = regular_;
    }
    // Atlases of earlier files go, and with them every pointer GetAtlas gave out before.
    atlases_.clear();
    // Baking one regular size now makes unusable font data fail here instead of at the first text
    // drawn.
    if (GetAtlas(false, 32) == nullptr) {
        error = "cannot bake font " + regularPath;
        return false;
    }
    return true;
}

const FontAtlas* FontLibrary::GetAtlas(bool bold, float pixelHeight) {
    const int step = SizeStepFor(pixelHeight);
    // A new key gets a null entry at once, which the bake below fills on success.
    auto [it, added] = atlases_.try_emplace(std::make_pair(bold, step));
    if (added) {
        auto atlas = std::make_unique<FontAtlas>();
        std::string error;
        if (atlas->Bake(bold ? bold_ : regular_, step, error)) {
            it->second = std::move(atlas);
        } else {
            // The empty entry stays, so a failing size is reported once, not every frame.
            Log::Error("cannot bake the " + std::string(bold ? "bold" : "regular") + " font at " +
                       std::to_string(step) + " pixels: " + error);
        }
    }
    return it->second.get();
}

bool FontLibrary::LoadDefaultFaces(std::string& error) {
    return Load(kRegularFont, kBoldFont, error);
}

}  // namespace nw
