/*
 * Builds 16-bit PCM clips from WAV files, WAV bytes in memory or ready samples. LoadWav and
 * ParseWav share ReadLayout, which walks the chunks through a reader callback, so both apply the
 * same checks. LoadWav keeps just the layout in pending_, and the first GetSamples call opens the
 * file again to fill samples_; ParseWav and FromSamples fill it at once. Failures while building
 * give nullopt, whereas a failure in the delayed read is logged and leaves the clip without
 * samples.
 */
#include "platform/audio/AudioClipData.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/base/Log.h"

namespace nw {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so the result doesn't depend on the host's byte order or on the alignment of
// p. Bytes 0x34 0x12 give 0x1234.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
// would be shifted into the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Chunk ids come from untrusted bytes, so unprintable ones are masked in messages.
std::string ChunkId(const std::uint8_t* p) {
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(p[i]);
        // Bytes from 0x80 up are masked whether char is signed or not: they fail the first test as
        // negatives or the second as large values.
        id += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return id;
}

// Returns false so that a check can report and leave in one statement. The text is dropped when
// error is null.
bool Fail(std::string* error, const std::string& name, const std::string& problem) {
    if (error) *error = name + ": " + problem;
    return false;
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Here size is the length the chunk declares, which may exceed the bytes copied into body. Fields
// are stored before they are checked, so format may be partly filled when this returns false.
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
        // Offset 24 is 16 bytes of basic format, then 2 for the extension size, 2 for the valid
        // bits and 4 for the channel mask.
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
    // A stored rate above 2147483647 became negative in the cast and is refused together with 0.
    // The message reads the field again to show the unsigned number.
    if (format->sampleRate <= 0) {
        return Fail(error, name, "invalid sample rate " + std::to_string(ReadU32(body + 4)));
    }
    // DecodeSamples expects samples packed without gaps, so the declared frame size has to match
    // exactly: 2 channels of 16 bits make 4 bytes.
    int frameBytes = format->channels * format->bitsPerSample / 8;
    if (blockAlign != frameBytes) {
        return Fail(error, name,
                    "block align " + std::to_string(blockAlign) + " does not match " +
                        std::to_string(format->channels) + " channels of " +
                        std::to_string(format->bitsPerSample) + " bits");
    }
    return true;
}

// Where the samples are and how they are laid out, from walking a file's chunks.
struct WavLayout {
    WavFormat format;
    std::uint64_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t frameCount = 0;
};

// Walks the chunks of a WAV image of size bytes and checks its header, format and data
// chunk. readAt(offset, count, out) reads count bytes of the image; it returns false when
// they cannot be read.
template <class ReadAt>
bool ReadLayout(std::uint64_t size, const ReadAt& readAt, const std::string& name,
                std::string* error, WavLayout* layout) {
    if (size < 12) {
        return Fail(error, name,
                    "file is " + std::to_string(size) + " bytes, too short for a RIFF header");
    }
    std::uint8_t riff[12];
    if (!readAt(0, sizeof riff, riff)) return Fail(error, name, "read error");
    if (std::memcmp(riff, "RIFF", 4) != 0) {
        return Fail(error, name, "not a RIFF file (starts with '" + ChunkId(riff) + "')");
    }
    if (std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return Fail(error, name, "RIFF file is not WAVE (form type '" + ChunkId(riff + 8) + "')");
    }

    bool haveFormat = false;
    bool haveData = false;
    // Chunks begin after the 12 header bytes: the RIFF id, the declared size and the form type.
    std::uint64_t offset = 12;
    // The declared RIFF size is often wrong in the wild, so chunks are walked to the real end.
    while (offset + 8 <= size) {
        std::uint8_t header[8];
        if (!readAt(offset, sizeof header, header)) return Fail(error, name, "read error");
        std::string id = ChunkId(header);
        std::uint32_t chunkSize = ReadU32(header + 4);
        std::uint64_t body = offset + 8;
        // Compares with what remains instead of adding to the offset. The loop condition ensures
        // body is at most size, so the subtraction can't wrap.
        if (chunkSize > size - body) {
            return Fail(error, name,
                        "truncated '" + id + "' chunk at byte " + std::to_string(offset) +
                            ": declares " + std::to_string(chunkSize) + " bytes but " +
                            std::to_string(size - body) + " remain");
        }
        if (id == "fmt ") {
            // ParseFormat reads at most the 40 bytes of an extensible header.
            std::uint8_t format[40] = {};
            // A shorter chunk leaves the rest of the buffer zero, and a longer one is cut to the
            // buffer, with ParseFormat still told the declared size.
            if (!readAt(body, std::min<std::uint32_t>(chunkSize, sizeof format), format)) {
                return Fail(error, name, "read error");
            }
            if (!ParseFormat(format, chunkSize, name, error, &layout->format)) return false;
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            // The first 'data' chunk counts and later ones are skipped. Its size is checked
            // against the frame size after the loop, because 'fmt ' may follow it.
            layout->dataOffset = body;
            layout->dataSize = chunkSize;
            haveData = true;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        offset = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat) return Fail(error, name, "no 'fmt ' chunk");
    if (!haveData) return Fail(error, name, "no 'data' chunk");
    // ParseFormat let through 1 or 2 channels of 8 or 16 bits, so this is 1, 2 or 4 and never a
    // zero divisor.
    const std::uint32_t frameBytes =
        static_cast<std::uint32_t>(layout->format.channels * layout->format.bitsPerSample / 8);
    if (layout->dataSize % frameBytes != 0) {
        return Fail(error, name,
                    "'data' chunk size " + std::to_string(layout->dataSize) +
                        " is not a whole number of " + std::to_string(frameBytes) + "-byte frames");
    }
    layout->frameCount = layout->dataSize / frameBytes;
    return true;
}

// Samples from WAV data bytes: 8-bit is unsigned with 128 as silence, 16-bit little-endian.
std::vector<std::int16_t> DecodeSamples(const std::uint8_t* data, std::uint32_t size,
                                        int bitsPerSample) {
    std::vector<std::int16_t> samples;
    if (bitsPerSample == 8) {
        samples.resize(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            // Centres on zero, then scales to the 16-bit range: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    } else {
        // Both callers pass a size that ReadLayout found to be whole frames, so no odd byte is
        // left over.
        samples.resize(size / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
        }
    }
    return samples;
}

// Size of an open file, or -1.
std::streamoff FileSize(std::ifstream& in) {
    // Leaves the read position at the start. A failed seek or tell shows in the stream state,
    // which is tested last.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    return in ? length : -1;
}

bool ReadFileAt(std::ifstream& in, std::uint64_t offset, std::size_t count, void* out) {
    // An earlier short read leaves the stream in a failed state, in which further reads do
    // nothing, so the flags are cleared first.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    // Success is judged by the bytes delivered, so a partial read counts as a failure.
    return in.gcount() == static_cast<std::streamsize>(count);
}

}  // namespace

std::optional<AudioClipData> AudioClipData::LoadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, std::string("cannot open file (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    const std::streamoff length = FileSize(in);
    if (length < 0) {
        Fail(error, path, "read error");
        return std::nullopt;
    }
    // Only the chunk headers and the format are read now; a music clip's samples are
    // megabytes, read when a device first needs them.
    const auto readAt = [&in](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
        return ReadFileAt(in, offset, count, out);
    };
    WavLayout layout;
    const auto size = static_cast<std::uint64_t>(length);
    if (!ReadLayout(size, readAt, path, error, &layout)) return std::nullopt;
    AudioClipData clip;
    // Must stay the path, since ReadPendingSamples opens the file by this name.
    clip.name_ = path;
    clip.channels_ = layout.format.channels;
    clip.sampleRate_ = layout.format.sampleRate;
    // Taken from the layout, so the frame count is known before any sample is read.
    clip.frameCount_ = layout.frameCount;
    // A filled pending_ marks samples still to be read. The file size goes along so the later read
    // can notice a file that grew or shrank.
    clip.pending_ =
        PendingSamples{size, layout.dataOffset, layout.dataSize, layout.format.bitsPerSample};
    return clip;
}

std::optional<AudioClipData> AudioClipData::ParseWav(const std::uint8_t* bytes, std::size_t size,
                                                     const std::string& name, std::string* error) {
    const auto readAt = [bytes](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
        // Needs no bounds check of its own, because ReadLayout asks just for ranges it has already
        // compared with size.
        std::memcpy(out, bytes + offset, count);
        return true;
    };
    WavLayout layout;
    if (!ReadLayout(size, readAt, name, error, &layout)) return std::nullopt;
    AudioClipData clip;
    clip.name_ = name;
    clip.channels_ = layout.format.channels;
    clip.sampleRate_ = layout.format.sampleRate;
    // Decoding copies the samples out, so the clip doesn't depend on bytes after this returns.
    clip.samples_ =
        DecodeSamples(bytes + layout.dataOffset, layout.dataSize, layout.format.bitsPerSample);
    clip.frameCount_ = clip.samples_.size() / static_cast<std::size_t>(clip.channels_);
    return clip;
}

// The first call on a clip from LoadWav does file reading and may take a while; later calls return
// the stored vector.
const std::vector<std::int16_t>& AudioClipData::GetSamples() const {
    if (pending_) ReadPendingSamples();
    return samples_;
}

void AudioClipData::ReadPendingSamples() const {
    const PendingSamples pending = *pending_;
    // Cleared before anything can fail, so a failed read is logged once and not tried again. In
    // that case samples_ stays empty while frameCount_ keeps its value from load, so take the
    // readable range from the vector.
    pending_.reset();
    std::ifstream in(name_, std::ios::binary);
    if (!in) {
        Log::Error(name_ + ": cannot open file to read its samples (" + std::strerror(errno) + ")");
        return;
    }
    // The layout checked at load holds only for the file as it was then.
    const std::streamoff length = FileSize(in);
    if (length < 0 || static_cast<std::uint64_t>(length) != pending.fileSize) {
        Log::Error(name_ + ": changed since it was loaded (" + std::to_string(length) +
                   " bytes, was " + std::to_string(pending.fileSize) + "); the clip plays silence");
        return;
    }
    // Filled locally and moved into samples_ at the end, so a partial read never reaches the clip.
    std::vector<std::int16_t> samples;
    bool read = false;
    if (pending.bitsPerSample == 16 && std::endian::native == std::endian::little) {
        // Little-endian 16-bit samples are read straight into place.
        samples.resize(pending.size / 2);
        read = ReadFileAt(in, pending.offset, pending.size, samples.data());
    } else {
        std::vector<std::uint8_t> bytes(pending.size);
        read = ReadFileAt(in, pending.offset, pending.size, bytes.data());
        if (read) samples = DecodeSamples(bytes.data(), pending.size, pending.bitsPerSample);
    }
    if (!read) {
        Log::Error(name_ + ": read error while reading its samples; the clip plays silence");
        return;
    }
    samples_ = std::move(samples);
}

std::optional<AudioClipData> AudioClipData::FromSamples(std::vector<std::int16_t> samples,
                                                        int channels, int sampleRate,
                                                        std::string name) {
    // Reports a refusal by nullopt alone, without a message.
    if ((channels != 1 && channels != 2) || sampleRate <= 0) return std::nullopt;
    AudioClipData clip;
    clip.name_ = std::move(name);
    clip.channels_ = channels;
    clip.sampleRate_ = sampleRate;
    clip.samples_ = std::move(samples);
    // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames. Mono loses
    // nothing.
    clip.samples_.resize(clip.samples_.size() - clip.samples_.size() % channels);
    clip.frameCount_ = clip.samples_.size() / static_cast<std::size_t>(channels);
    return clip;
}

float AudioClipData::GetLength() const {
    // Divides in double, because a float can't hold every frame count above 16777216 exactly. For
    // example, 66150 frames at 44100 per second give 1.5.
    return static_cast<float>(static_cast<double>(GetFrameCount()) / sampleRate_);
}

}  // namespace nw
