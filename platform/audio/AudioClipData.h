#pragma once
// PCM sample data of one sound, decoded from a WAV file or built in code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {

class AudioClipData {
public:
    // Reads a RIFF/WAVE file with 8- or 16-bit PCM, mono or stereo, at any rate. On failure
    // returns nothing and, when error is given, sets it to "<path>: <what is wrong>".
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
    std::size_t GetFrameCount() const { return samples_.size() / channels_; }
    // Duration in seconds.
    float GetLength() const;
    // Interleaved signed 16-bit samples, GetFrameCount() * GetChannels() of them.
    const std::vector<std::int16_t>& GetSamples() const { return samples_; }

private:
    AudioClipData() = default;
    // ParseWav; when storage is given, bytes is its memory and a 16-bit clip takes it over.
    static std::optional<AudioClipData> Parse(const std::uint8_t* bytes, std::size_t size,
                                              const std::string& name, std::string* error,
                                              std::vector<std::int16_t>* storage);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::vector<std::int16_t> samples_;
};

}  // namespace nw
