#pragma once
// PCM sample data of one sound, decoded from a WAV file or built in code. A clip loaded from a
// file reads its samples at the first GetSamples: a headless run, which plays clips without
// ever needing their samples, then reads only the files' headers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {

class AudioClipData {
public:
    // Reads a RIFF/WAVE file's layout (8- or 16-bit PCM, mono or stereo, at any rate) and
    // checks all of it; the samples are read at the first GetSamples. On failure returns
    // nothing and, when error is given, sets it to "<path>: <what is wrong>".
    static std::optional<AudioClipData> LoadWav(const std::string& path, std::string* error);
    // Decodes WAV bytes held in memory; name stands for the file in error messages.
    static std::optional<AudioClipData> ParseWav(const std::uint8_t* bytes, std::size_t size,
                                                 const std::string& name, std::string* error);
    // Wraps interleaved samples; channels is 1 or 2 and sampleRate positive, otherwise
    // returns nothing. A trailing partial frame is dropped.
    static std::optional<AudioClipData> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                    int sampleRate, std::string name = {});

    // Name given at creation: the file path for loaded clips.
    const std::string& GetName() const { return name_; }
    // 1 (mono) or 2 (stereo, left first).
    int GetChannels() const { return channels_; }
    // Frames per second.
    int GetSampleRate() const { return sampleRate_; }
    // Number of frames (one sample per channel each).
    std::size_t GetFrameCount() const { return frameCount_; }
    // Duration in seconds.
    float GetLength() const;
    // Interleaved signed 16-bit samples, GetFrameCount() * GetChannels() of them. A loaded
    // clip reads them from its file at the first call; if the file can no longer be read as
    // it was loaded, the error is logged with the file's name and the clip has no samples.
    const std::vector<std::int16_t>& GetSamples() const;

private:
    // Where a loaded clip's samples lie in its file, until they are read.
    struct PendingSamples {
        std::uint64_t fileSize = 0;
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
        int bitsPerSample = 16;
    };

    AudioClipData() = default;
    // Reads the pending samples from the file named name_.
    void ReadPendingSamples() const;

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::size_t frameCount_ = 0;
    mutable std::vector<std::int16_t> samples_;
    mutable std::optional<PendingSamples> pending_;
};

}  // namespace nw
