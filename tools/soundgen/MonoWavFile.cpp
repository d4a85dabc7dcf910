/*
 * Builds the whole file in memory, header first and then the samples, and writes it in one call.
 */
#include "tools/soundgen/MonoWavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace nw::soundgen {

namespace {
void PutU16(std::string& out, std::uint32_t v) {
    // Low byte first, as WAV needs on any host: 0x1234 becomes 34 12.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
}  // namespace

bool WriteMonoWav(const std::string& path, int sampleRate, const std::vector<std::int16_t>& samples,
                  std::string* error) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 36 more header bytes plus the data, so 3 samples
    // give 42.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // integer PCM
    PutU16(bytes, 1);  // mono
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate));
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate * 2));
    PutU16(bytes, 2);
    PutU16(bytes, 16);
    bytes += "data";
    PutU32(bytes, dataBytes);
    for (std::int16_t s : samples) PutU16(bytes, static_cast<std::uint16_t>(s));

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = path + ": cannot create file (" + std::strerror(errno) + ")";
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may only show in the check after it.
    out.close();
    if (!out) {
        if (error) *error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace nw::soundgen
