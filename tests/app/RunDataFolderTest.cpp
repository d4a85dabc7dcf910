#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/RunDataFolder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// A run's throwaway folder goes where TMPDIR says, or else to memory when /dev/shm can take
// it; it is removed with everything in it when the run ends.
TEST(RunDataFolderTest, AThrowawayFolderGoesToTmpdirOrElseToMemoryAndIsRemoved) {
    TempDir dir;
    struct Case {
        std::optional<std::string> tmpdir;
        std::string expectedPlace;
    };
    const bool shm = access("/dev/shm", W_OK | X_OK) == 0;
    const std::string fallback =
        (shm ? std::string("/dev/shm") : fs::temp_directory_path().string()) + "/nightwire-run-";
    const Case cases[] = {
        {dir.GetPath(), dir.GetPath() + "/nightwire-run-"},
        {std::string(), fallback},
        {std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir.value_or("(unset)"));
        ScopedEnv setting("TMPDIR", c.tmpdir);
        std::string path;
        {
            const RunDataFolder folder(RunOptions{}, false);
            ASSERT_TRUE(folder.IsReady()) << folder.GetError();
            ASSERT_TRUE(folder.IsTemporary());
            path = folder.GetPath();
            EXPECT_TRUE(StartsWith(path, c.expectedPlace)) << path;
            std::ofstream(path + "/log.txt") << "kept until the end\n";
        }
        EXPECT_FALSE(fs::exists(path));
    }
}

}  // namespace
}  // namespace nw::test
