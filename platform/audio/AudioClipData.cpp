#include "platform/audio/AudioClipData.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace nw {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Chunk ids come from untrusted bytes, so unprintable ones are masked in messages.
std::string ChunkId(const std::uint8_t* p) {
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(p[i]);
        id += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return id;
}

bool Fail(std::string* error, const std::string& name, const std::string& problem) {
    if (error) *error = name + ": " + problem;
    return false;
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

bool ParseFormat(const std::uint8_t* body, std::uint32_t size, const std::string& name,
                 std::string* error, WavFormat* format) {
    if (size < 16) {
        return Fail(error, name,
                    "'fmt ' chunk is " + std::to_string(size) + " bytes, expected at least 16");
    }
    std::uint16_t tag = ReadU16(body);
    if (tag == kFormatExtensible) {
        // The extensible header carries the real format in the first two bytes of its
        // sub-format GUID.
        if (size < 40) return Fail(error, name, "extensible 'fmt ' chunk is too short");
        tag = ReadU16(body + 24);
    }
    if (tag != kFormatPcm) {
        return Fail(error, name,
                    "unsupported sample format " + std::to_string(tag) +
                        " (only integer PCM is supported)");
    }
    format->channels = ReadU16(body + 2);
    format->sampleRate = static_cast<int>(ReadU32(body + 4));
    std::uint16_t blockAlign = ReadU16(body + 12);
    format->bitsPerSample = ReadU16(body + 14);
    if (format->channels != 1 && format->channels != 2) {
        return Fail(error, name,
                    "unsupported channel count " + std::to_string(format->channels) +
                        " (mono or stereo only)");
    }
    if (format->bitsPerSample != 8 && format->bitsPerSample != 16) {
        return Fail(error, name,
                    "unsupported bit depth " + std::to_string(format->bitsPerSample) +
                        " (8 or 16 bits only)");
    }
    if (format->sampleRate <= 0) {
        return Fail(error, name, "invalid sample rate " + std::to_string(ReadU32(body + 4)));
    }
    int frameBytes = format->channels * format->bitsPerSample / 8;
    if (blockAlign != frameBytes) {
        return Fail(error, name,
                    "block align " + std::to_string(blockAlign) + " does not match " +
                        std::to_string(format->channels) + " channels of " +
                        std::to_string(format->bitsPerSample) + " bits");
    }
    return true;
}

}  // namespace

std::optional<AudioClipData> AudioClipData::LoadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, std::string("cannot open file (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    // One read of the whole file: a music clip is megabytes, too many for a byte-wise copy.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // The file is read straight into sample storage: a 16-bit clip's samples are then moved
    // to its front instead of being copied into a second buffer of the same size.
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::vector<std::int16_t> storage((size + 1) / 2);
    auto* bytes = reinterpret_cast<std::uint8_t*>(storage.data());
    if (size > 0) in.read(reinterpret_cast<char*>(bytes), length);
    if (in.bad() || length < 0 || in.gcount() != length) {
        Fail(error, path, "read error");
        return std::nullopt;
    }
    return Parse(bytes, size, path, error, &storage);
}

std::optional<AudioClipData> AudioClipData::ParseWav(const std::uint8_t* bytes, std::size_t size,
                                                     const std::string& name, std::string* error) {
    return Parse(bytes, size, name, error, nullptr);
}

std::optional<AudioClipData> AudioClipData::Parse(const std::uint8_t* bytes, std::size_t size,
                                                  const std::string& name, std::string* error,
                                                  std::vector<std::int16_t>* storage) {
    if (size < 12) {
        Fail(error, name,
             "file is " + std::to_string(size) + " bytes, too short for a RIFF header");
        return std::nullopt;
    }
    if (std::memcmp(bytes, "RIFF", 4) != 0) {
        Fail(error, name, "not a RIFF file (starts with '" + ChunkId(bytes) + "')");
        return std::nullopt;
    }
    if (std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        Fail(error, name, "RIFF file is not WAVE (form type '" + ChunkId(bytes + 8) + "')");
        return std::nullopt;
    }

    WavFormat format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t offset = 12;
    // The declared RIFF size is often wrong in the wild, so chunks are walked to the real end.
    while (offset + 8 <= size) {
        const std::uint8_t* header = bytes + offset;
        std::string id = ChunkId(header);
        std::uint32_t chunkSize = ReadU32(header + 4);
        std::size_t body = offset + 8;
        if (chunkSize > size - body) {
            Fail(error, name,
                 "truncated '" + id + "' chunk at byte " + std::to_string(offset) + ": declares " +
                     std::to_string(chunkSize) + " bytes but " + std::to_string(size - body) +
                     " remain");
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (!ParseFormat(bytes + body, chunkSize, name, error, &format)) return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && !data) {
            data = bytes + body;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        offset = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat) {
        Fail(error, name, "no 'fmt ' chunk");
        return std::nullopt;
    }
    if (!data) {
        Fail(error, name, "no 'data' chunk");
        return std::nullopt;
    }
    std::uint32_t frameBytes =
        static_cast<std::uint32_t>(format.channels * format.bitsPerSample / 8);
    if (dataSize % frameBytes != 0) {
        Fail(error, name,
             "'data' chunk size " + std::to_string(dataSize) + " is not a whole number of " +
                 std::to_string(frameBytes) + "-byte frames");
        return std::nullopt;
    }

    AudioClipData clip;
    clip.name_ = name;
    clip.channels_ = format.channels;
    clip.sampleRate_ = format.sampleRate;
    if (format.bitsPerSample == 8) {
        clip.samples_.resize(dataSize);
        for (std::uint32_t i = 0; i < dataSize; ++i) {
            // 8-bit WAV is unsigned with 128 as silence.
            clip.samples_[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    } else if (storage && std::endian::native == std::endian::little) {
        // bytes is storage's memory: the little-endian samples are already in place, only
        // shifted by the header.
        const std::size_t count = dataSize / 2;
        std::memmove(storage->data(), data, count * 2);
        storage->resize(count);
        clip.samples_ = std::move(*storage);
    } else {
        clip.samples_.resize(dataSize / 2);
        for (std::size_t i = 0; i < clip.samples_.size(); ++i) {
            clip.samples_[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
        }
    }
    return clip;
}

std::optional<AudioClipData> AudioClipData::FromSamples(std::vector<std::int16_t> samples,
                                                        int channels, int sampleRate,
                                                        std::string name) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0) return std::nullopt;
    AudioClipData clip;
    clip.name_ = std::move(name);
    clip.channels_ = channels;
    clip.sampleRate_ = sampleRate;
    clip.samples_ = std::move(samples);
    clip.samples_.resize(clip.samples_.size() - clip.samples_.size() % channels);
    return clip;
}

float AudioClipData::GetLength() const {
    return static_cast<float>(static_cast<double>(GetFrameCount()) / sampleRate_);
}

}  // namespace nw
