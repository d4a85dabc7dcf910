#pragma once
// Seeded mutations of the files a player or a level designer could damage: JSON level data
// (scenes, templates, settings, the build list) is edited as text with tokens chosen to reach
// the loader's limits, a save file has bytes overwritten.

#include <cstdint>
#include <random>
#include <string>

namespace nw::fuzz {

class AssetMutator {
public:
    explicit AssetMutator(std::uint64_t seed) : rng_(seed) {}

    // One to four edits of JSON text; description says what was done, for reports. self is the
    // file's own template path ("templates/Guard"), empty for files that are not templates.
    std::string MutateJson(const std::string& text, const std::string& self,
                           std::string& description);
    // One to eight overwritten bytes of a binary file (the preference database); half of the
    // time they fall inside its readable text (keys, stored values), which a random place
    // seldom hits.
    std::string MutateBytes(const std::string& bytes, std::string& description);
    // A number in [0, count).
    std::size_t Pick(std::size_t count);

private:
    std::string EditOnce(const std::string& text, const std::string& self,
                         std::string& description);

    std::mt19937_64 rng_;
};

}  // namespace nw::fuzz
