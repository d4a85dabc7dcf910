#pragma once
// Writes 16-bit mono PCM WAV files.

#include <cstdint>
#include <string>
#include <vector>

namespace nw::soundgen {

// Writes samples to path at sampleRate; on failure returns false and sets error to
// "<path>: <reason>".
bool WriteMonoWav(const std::string& path, int sampleRate, const std::vector<std::int16_t>& samples,
                  std::string* error);

}  // namespace nw::soundgen
