/*
 * Writes a 44-byte header followed by 16-bit PCM, low byte first on any machine. Open writes a
 * header for zero frames, Write appends samples and counts frames, and Close rewrites the header
 * from that count. A failed write sets failed_, which refuses further samples and makes Close
 * return false.
 */
#include "platform/audio/WavFileWriter.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace nw {

namespace {
// Low byte first: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Copies exactly four characters without a terminator, so id must have at least four.
void PutId(std::vector<std::uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}
}  // namespace

WavFileWriter::~WavFileWriter() {
    Close();
}

bool WavFileWriter::Open(const std::string& path, int channels, int sampleRate,
                         std::string* error) {
    Close();
    if ((channels != 1 && channels != 2) || sampleRate <= 0) {
        if (error) *error = path + ": invalid WAV format requested";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = path + ": cannot create file (" + std::strerror(errno) + ")";
        return false;
    }
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    // A placeholder header keeps the file valid (empty) should the program stop early.
    if (!WriteHeader()) {
        if (error) *error = path + ": cannot write WAV header";
        Close();
        return false;
    }
    return true;
}

bool WavFileWriter::WriteHeader() {
    // Each sample takes two bytes: 100 stereo frames give 100 * 2 * 2 = 400. The RIFF size is then
    // 436, as it leaves out the first 8 of the 44 header bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames_ * channels_ * 2);
    std::vector<std::uint8_t> header;
    PutId(header, "RIFF");
    PutU32(header, 36 + dataBytes);
    PutId(header, "WAVE");
    PutId(header, "fmt ");
    PutU32(header, 16);
    PutU16(header, 1);
    PutU16(header, static_cast<std::uint32_t>(channels_));
    PutU32(header, static_cast<std::uint32_t>(sampleRate_));
    PutU32(header, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    PutU16(header, static_cast<std::uint32_t>(channels_ * 2));
    PutU16(header, 16);
    PutId(header, "data");
    PutU32(header, dataBytes);
    // Afterwards the file position is just past the header, which is where the first Write after
    // Open continues.
    return std::fseek(file_, 0, SEEK_SET) == 0 &&
           std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool WavFileWriter::Write(const std::int16_t* samples, std::size_t frameCount) {
    if (!file_ || failed_) return false;
    std::size_t count = frameCount * channels_;
    std::vector<std::uint8_t> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The unsigned conversion keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE
        // FF.
        auto v = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        return false;
    }
    // Counted only after a complete write, so the header never claims a block that failed.
    frames_ += frameCount;
    return true;
}

bool WavFileWriter::Close() {
    if (!file_) return !failed_;
    if (!WriteHeader()) failed_ = true;
    // Closing flushes buffered data, so a full disk may show up only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace nw
