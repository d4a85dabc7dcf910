#include "app/RunDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "app/GameRunner.h"

namespace nw {

namespace fs = std::filesystem;

bool RunDataFolder::IsPlayerRun(const RunOptions& options, bool windowRun) {
    return windowRun && options.inputFile.empty() && options.screenshotFile.empty();
}

RunDataFolder::RunDataFolder(const RunOptions& options, bool windowRun) {
    std::error_code ec;
    if (!options.dataDir.empty() || IsPlayerRun(options, windowRun)) {
        path_ = options.dataDir.empty() ? GetDefaultDataDir() : options.dataDir;
        fs::create_directories(path_, ec);
        if (!fs::is_directory(path_, ec)) error_ = "cannot use the data folder " + path_;
        return;
    }
    // The folder lives only as long as the run, so it goes to memory (/dev/shm) unless TMPDIR
    // names a place; creating and removing its files on a disk costs a run about a
    // millisecond. mkdtemp picks a name nobody else holds and creates it private to this user.
    std::vector<fs::path> places;
    const char* tmpdir = std::getenv("TMPDIR");
    if ((tmpdir == nullptr || *tmpdir == '\0') && access("/dev/shm", W_OK | X_OK) == 0) {
        places.emplace_back("/dev/shm");
    }
    places.push_back(fs::temp_directory_path(ec));
    for (const fs::path& place : places) {
        std::string pattern = (place / "nightwire-run-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            path_ = name.data();
            temporary_ = true;
            return;
        }
    }
    error_ = "cannot create a temporary data folder in " + places.back().string();
}

RunDataFolder::~RunDataFolder() {
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace nw
