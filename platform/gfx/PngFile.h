#pragma once
// PNG output of RGBA images (screenshots).

#include <cstdint>
#include <string>
#include <vector>

namespace nw {

// Writes a top-row-first RGBA8 image of width x height as PNG; false with a reason naming the
// path when the image size is wrong or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace nw
