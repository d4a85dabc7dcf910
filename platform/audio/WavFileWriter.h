#pragma once
// Streams 16-bit PCM into a WAV file whose header sizes are filled in when it is closed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace nw {

class WavFileWriter {
public:
    WavFileWriter() = default;
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;
    // Closes the file if still open.
    ~WavFileWriter();

    // Creates (or overwrites) path for channels (1 or 2) at sampleRate. On failure returns
    // false and sets error to "<path>: <reason>".
    bool Open(const std::string& path, int channels, int sampleRate, std::string* error);
    // Appends frameCount frames of interleaved samples; false once a write has failed.
    bool Write(const std::int16_t* samples, std::size_t frameCount);
    // Completes the header and closes; false when any write failed. Safe to call twice.
    bool Close();
    // True between a successful Open and Close.
    bool IsOpen() const { return file_ != nullptr; }
    // Frames written so far.
    std::size_t GetFrameCount() const { return frames_; }

private:
    bool WriteHeader();

    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace nw
