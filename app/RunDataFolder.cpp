#include "app/RunDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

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
    // mkdtemp picks a name nobody else holds and creates it private to this user.
    std::string pattern = (fs::temp_directory_path(ec) / "nightwire-run-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error_ = "cannot create a temporary data folder in " + fs::temp_directory_path(ec).string();
        return;
    }
    path_ = name.data();
    temporary_ = true;
}

RunDataFolder::~RunDataFolder() {
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace nw
