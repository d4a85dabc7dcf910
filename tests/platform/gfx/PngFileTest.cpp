/*
 * Checks WritePng by writing small images and reading the raw bytes back, with no PNG decoder in
 * between. One test looks at the signature, the header and the closing chunk; the other expects
 * false and an error text that contains the path.
 */
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/PngFile.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// PNG stores its integers most significant byte first. The caller must make sure that at + 3 is
// inside the vector.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

TEST(PngFileTest, WritesAnRgbaPngOfTheImageSize) {
    TempDir dir;
    const std::string path = dir.GetPath() + "/shot.png";
    std::vector<std::uint8_t> rgba(7 * 3 * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
    std::string error;
    ASSERT_TRUE(WritePng(path, 7, 3, rgba, error)) << error;

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The signature (8 bytes) and the IHDR chunk (25) make 33, and an empty IEND chunk takes 12.
    // Stopping here on a short file also protects the fixed offsets below.
    ASSERT_GT(bytes.size(), 33u + 12u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian(bytes, 16), 7u);
    EXPECT_EQ(BigEndian(bytes, 20), 3u);
    EXPECT_EQ(bytes[24], 8);  // bits per channel
    EXPECT_EQ(bytes[25], 6);  // colour type RGBA
    // A chunk ends with a 4-byte CRC, and IEND has no data, so its type starts 8 bytes from the
    // end.
    EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND");
}

TEST(PngFileTest, RefusesUnwritablePathsAndMismatchedData) {
    std::string error;
    const std::string missing = "/nonexistent-folder-for-shots/shot.png";
    EXPECT_FALSE(WritePng(missing, 2, 2, std::vector<std::uint8_t>(16, 0), error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    TempDir dir;
    const std::string path = dir.GetPath() + "/short.png";
    error.clear();
    // 2 x 2 pixels of 4 bytes need 16 bytes, so this buffer is one short.
    EXPECT_FALSE(WritePng(path, 2, 2, std::vector<std::uint8_t>(15, 0), error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
}  // namespace nw::test
