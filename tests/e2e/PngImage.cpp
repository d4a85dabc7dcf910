/*
 * Turns a PNG file into RGBA pixels in memory, with its own inflater so that no image or
 * compression library is used. ReadPng walks the chunks, joins the compressed data, hands it to a
 * one-shot Inflater and then undoes the row filters from top to bottom. The inflater reads one bit
 * position forward through its input and appends to one output buffer, which also serves as the
 * history for back references. Errors inside it are thrown, and ReadPng turns them into its false
 * result and message.
 */
#include "tests/e2e/PngImage.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nw::test {

namespace {

// A small inflater (stored, fixed and dynamic Huffman blocks), enough for zlib streams of
// any encoder; damaged input throws std::runtime_error.
class Inflater {
public:
    // Keeps a reference only, so the input vector must outlive the Inflater.
    explicit Inflater(const std::vector<std::uint8_t>& in) : in_(in) {}

    // Works once per object: the read position is used up and the output is moved out at the end.
    std::vector<std::uint8_t> Run() {
        pos_ = 2;  // the zlib header; the Adler-32 trailer is not checked
        for (bool last = false; !last;) {
            last = Bits(1);
            const int type = Bits(2);
            if (type == 0) {
                Stored();
            } else if (type == 1) {
                Fixed();
            } else if (type == 2) {
                Dynamic();
            } else {
                throw std::runtime_error("bad deflate block type");
            }
        }
        return std::move(out_);
    }

private:
    // A canonical code: count[n] is how many symbols have n-bit codes, and symbol lists the
    // symbols by code length, then by value. The 320 entries leave room for the largest alphabet
    // built here.
    struct Huffman {
        std::array<short, 16> count{};
        std::array<short, 320> symbol{};
    };

    // Takes bits from the low end of each byte, the first one read becoming bit 0 of the result.
    // Bits(0) reads nothing and gives 0, which the codes without extra bits rely on.
    int Bits(int n) {
        int value = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= in_.size()) throw std::runtime_error("deflate data ends early");
            value |= ((in_[pos_] >> bit_) & 1) << i;
            if (++bit_ == 8) {
                bit_ = 0;
                ++pos_;
            }
        }
        return value;
    }

    // A length of 0 means the symbol is unused; it is counted in count[0], which Decode never
    // looks at. With lengths 1, 2, 2 for symbols 0, 1, 2, the offsets are 0 for length 1 and 1 for
    // length 2, so symbol becomes 0, 1, 2.
    static void Build(Huffman& h, const short* lengths, int n) {
        h.count.fill(0);
        for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
        std::array<short, 16> offsets{};
        for (int len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + h.count[len];
        for (int i = 0; i < n; ++i) {
            if (lengths[i]) h.symbol[offsets[lengths[i]]++] = static_cast<short>(i);
        }
    }

    // Huffman codes arrive highest bit first, so the code grows a bit at a time. first is the
    // lowest code of the current length and index the place of its symbol. With code lengths 1, 2,
    // 2, the bits 1, 0 fail at length 1, where first becomes 2 and index 1; then code 2 is in
    // range and gives symbol[1].
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= Bits(1);
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        throw std::runtime_error("bad Huffman code");
    }

    void Stored() {
        // Stored data starts on a byte boundary, so the rest of a partly read byte is dropped.
        // When bit_ is 0, pos_ is already at the next unread byte.
        if (bit_) {
            bit_ = 0;
            ++pos_;
        }
        if (pos_ + 4 > in_.size()) throw std::runtime_error("stored block ends early");
        const std::size_t len = in_[pos_] | (in_[pos_ + 1] << 8);
        // Steps over the two length bytes and the two bytes of their complement.
        pos_ += 4;
        if (pos_ + len > in_.size()) throw std::runtime_error("stored block ends early");
        out_.insert(out_.end(), in_.begin() + pos_, in_.begin() + pos_ + len);
        pos_ += len;
    }

    void Codes(const Huffman& lengths, const Huffman& distances) {
        static const short kLenBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const short kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int kDistBase[] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const short kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lengths);
            if (symbol < 256) {
                out_.push_back(static_cast<std::uint8_t>(symbol));
            } else if (symbol == 256) {
                return;
            } else {
                // Symbol 265 becomes index 8: base 11 plus one extra bit, a length of 11 or 12.
                // The fixed code can also yield 286 and 287, which have no table entry and are
                // refused here.
                symbol -= 257;
                if (symbol >= 29) throw std::runtime_error("bad length code");
                const int len = kLenBase[symbol] + Bits(kLenExtra[symbol]);
                const int d = Decode(distances);
                if (d >= 30) throw std::runtime_error("bad distance code");
                // The extra bits follow the distance code directly; code 4 has base 5 and one
                // extra bit, so 5 or 6.
                const std::size_t dist = kDistBase[d] + Bits(kDistExtra[d]);
                if (dist > out_.size()) throw std::runtime_error("distance too far back");
                // Copies byte by byte because the source may overlap what is being written:
                // distance 1 and length 5 repeats the last byte five times.
                for (int i = 0; i < len; ++i) out_.push_back(out_[out_.size() - dist]);
            }
        }
    }

    void Fixed() {
        short lengths[288 + 30];
        int i = 0;
        for (; i < 144; ++i) lengths[i] = 8;
        for (; i < 256; ++i) lengths[i] = 9;
        for (; i < 280; ++i) lengths[i] = 7;
        for (; i < 288; ++i) lengths[i] = 8;
        for (; i < 318; ++i) lengths[i] = 5;
        Huffman lit, dist;
        Build(lit, lengths, 288);
        Build(dist, lengths + 288, 30);
        Codes(lit, dist);
    }

    void Dynamic() {
        static const short kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                         11, 4,  12, 3, 13, 2, 14, 1, 15};
        // These can reach at most 288 + 32 = 320 lengths, the size of the array below.
        const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
        short lengths[320] = {};
        // The lengths come in kOrder's order and those not sent stay 0. The array is reused for
        // the real lengths once codeLengths is built from it.
        for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = static_cast<short>(Bits(3));
        Huffman codeLengths;
        Build(codeLengths, lengths, 19);
        int index = 0;
        // Literal and distance lengths form one sequence, so a repeat may run from the first table
        // into the second.
        while (index < nlen + ndist) {
            int symbol = Decode(codeLengths);
            if (symbol < 16) {
                lengths[index++] = static_cast<short>(symbol);
                continue;
            }
            // Stays 0 for symbols 17 and 18, which write runs of unused symbols; only 16 repeats
            // the previous length.
            short repeat = 0;
            int times = 0;
            if (symbol == 16) {
                if (index == 0) throw std::runtime_error("repeat with no previous length");
                repeat = lengths[index - 1];
                times = 3 + Bits(2);
            } else if (symbol == 17) {
                times = 3 + Bits(3);
            } else {
                times = 11 + Bits(7);
            }
            if (index + times > nlen + ndist) throw std::runtime_error("too many lengths");
            while (times--) lengths[index++] = repeat;
        }
        Huffman lit, dist;
        Build(lit, lengths, nlen);
        Build(dist, lengths + nlen, ndist);
        Codes(lit, dist);
    }

    const std::vector<std::uint8_t>& in_;
    std::size_t pos_ = 0;
    int bit_ = 0;
    std::vector<std::uint8_t> out_;
};

// PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256. The caller makes sure that four bytes are
// there.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Picks the neighbour (a left, b above, c above left) closest to a + b - c; ties go to a, then b.
// For 50, 60, 50 the estimate is 60, so b is taken.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

// The image may already hold a new size when this returns false, so use it only after true.
bool ReadPng(const std::string& path, PngImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    // A file that cannot be opened reads as empty and ends up here too.
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
        error = path + ": not a PNG file";
        return false;
    }
    int channels = 0;
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint32_t length = ReadU32(file, at);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        // A chunk is 4 bytes of length, 4 of type, the data and a 4-byte checksum, 12 bytes
        // besides the data. The checksum is skipped, not compared.
        if (at + 12 + length > file.size()) {
            error = path + ": chunk " + type + " runs past the end";
            return false;
        }
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            image.width = static_cast<int>(ReadU32(file, data));
            image.height = static_cast<int>(ReadU32(file, data + 4));
            const int depth = file[data + 8], colour = file[data + 9], interlace = file[data + 12];
            // Zero stands for an unsupported colour type here, and after the loop for a header
            // that never came.
            channels = colour == 6 ? 4 : colour == 2 ? 3 : 0;
            if (depth != 8 || !channels || interlace) {
                error = path + ": only 8-bit, non-interlaced RGB or RGBA is read";
                return false;
            }
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream and must be joined in file order
            // before inflating.
            compressed.insert(compressed.end(), file.begin() + data, file.begin() + data + length);
        }
        at += 12 + length;
    }
    if (!channels || compressed.empty()) {
        error = path + ": no image header or data";
        return false;
    }
    std::vector<std::uint8_t> raw;
    try {
        raw = Inflater(compressed).Run();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
    // Each row has a filter byte before its pixels: two RGB pixels take 6 + 1 = 7 bytes.
    if (raw.size() < (stride + 1) * image.height) {
        error = path + ": image data too short";
        return false;
    }
    // The row above the first one counts as zeros.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    // Filling with 255 makes RGB images opaque, as the copy below then leaves alpha alone.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* line = raw.data() + y * (stride + 1);
        const int filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // Filters work on bytes, one pixel apart, and neighbours left of the first pixel are
            // 0. The values are the already restored ones, so the row must be rebuilt from left to
            // right.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
            int predicted = 0;
            switch (filter) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // The sum is an int and does not wrap before halving: 200 and 100 give 150.
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = Paeth(a, b, c);
                    break;
                default:
                    break;
            }
            // Adds modulo 256, as the filter subtracted: 250 + 10 gives 4.
            row[i] = static_cast<std::uint8_t>(line[1 + i] + predicted);
        }
        for (int x = 0; x < image.width; ++x) {
            for (int ch = 0; ch < channels; ++ch) {
                image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + ch] =
                    row[static_cast<std::size_t>(x) * channels + ch];
            }
        }
        // The finished row becomes the one above; the old buffer is fully overwritten next time.
        std::swap(previous, row);
    }
    return true;
}

}  // namespace nw::test
