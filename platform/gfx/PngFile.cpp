/*
 * Checks an RGBA image against its size, encodes it with stb_image_write and writes it through a C
 * file handle that WritePng opens and closes itself.
 */
#include "platform/gfx/PngFile.h"

#include <cstdio>
#include <cstring>

// Static linkage keeps this copy private, so other libraries may bundle their own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace nw {

namespace {

// The encoder ignores write errors here; they stay recorded in the stream, where WritePng finds
// them with ferror.
void AppendToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    std::fwrite(data, 1, static_cast<std::size_t>(size), file);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // Four bytes per pixel, so a 2 x 3 image must hold exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "cannot write " + path + ": image data does not match " + std::to_string(width) +
                "x" + std::to_string(height) + " RGBA";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // Writing through a callback lets us report open and close failures ourselves.
    const int encoded =
        stbi_write_png_to_func(AppendToFile, file, width, height, 4, rgba.data(), width * 4);
    const bool flushed = std::ferror(file) == 0;
    // Closing flushes buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (encoded == 0 || !flushed || !closed) {
        error = "cannot write " + path + ": write failed";
        // Removes the partial file so that a failed write leaves no broken PNG behind.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace nw
