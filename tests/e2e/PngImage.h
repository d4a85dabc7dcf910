#pragma once
// Reads the 8-bit RGB/RGBA PNG files the game writes (screenshots), for checking their pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace nw::test {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first, 4 bytes a pixel

    // The pixel at column x, row y (0 is the top row).
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Decodes path (non-interlaced, 8-bit, colour type RGB or RGBA). False with error set for
// anything else or a damaged file.
bool ReadPng(const std::string& path, PngImage& image, std::string& error);

}  // namespace nw::test
