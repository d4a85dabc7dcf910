/*
 * Checks directory listing against a real folder tree that is built anew for each test and deleted
 * afterwards. The fixture points the process-wide data folder at that tree, so short names such as
 * "levels" resolve inside it. The tests then compare counts and names for folders and files, with
 * and without .meta files, by relative and by absolute path. The last ones cover the error cases
 * and an empty folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/utilities/FileManagement.h"

namespace nw {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The order in which a file system lists entries is unspecified, so names are sorted before
// comparing. The sort goes by character code, which puts "README" ahead of "a.json".
Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A data folder in the temp directory holding "levels" with two folders, plain files and
// .meta files, plus a file one level deeper that must not be seen.
class FileManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nw_files_XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so pattern holds the real folder name
        // only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::path levels = root_ / "levels";
        fs::create_directories(levels / "act1");
        fs::create_directories(levels / "act2.meta");  // a folder, whatever its name
        for (const char* name : {"a.json", "a.json.meta", "b.txt", "notes.meta", "README"}) {
            std::ofstream(levels / name) << "x";
        }
        std::ofstream(levels / "act1" / "deep.json") << "x";
        // Read before the next line overwrites it; TearDown needs the old value because the
        // setting outlives the test.
        previous_ = FileManagement::GetDataFolder();
        FileManagement::SetDataFolder(root_.string());
    }
    void TearDown() override {
        FileManagement::SetDataFolder(previous_);
        fs::remove_all(root_);
    }

    fs::path root_;
    std::string previous_;
};

TEST_F(FileManagementTest, RelativePathsListDirectEntriesUnderTheDataFolder) {
    // "act2.meta" counts here, so the .meta filter applies to files and not to folders.
    EXPECT_EQ(FileManagement::GetFoldersCountInDirectory("levels"), 2);
    EXPECT_EQ(Sorted(FileManagement::GetFolderNamesInDirectory("levels")),
              (Names{"act1", "act2.meta"}));
    // Of the five plain files the two ending in .meta are left out, which gives 3. deep.json sits
    // in act1 and is not counted, as only direct entries are listed.
    EXPECT_EQ(FileManagement::GetFilesCountInDirectory("levels"), 3);
    EXPECT_EQ(Sorted(FileManagement::GetFileNamesInDirectory("levels")),
              (Names{"README", "a.json", "b.txt"}));
    EXPECT_EQ(FileManagement::GetFilesCountInDirectory("levels/act1"), 1);
}

TEST_F(FileManagementTest, MetaFilesOnlyWhenAskedFor) {
    // The second argument keeps the path relative to the data folder, the third lets .meta files
    // in: 3 + 2 = 5.
    EXPECT_EQ(FileManagement::GetFilesCountInDirectory("levels", true, true), 5);
    EXPECT_EQ(Sorted(FileManagement::GetFileNamesInDirectory("levels", true, true)),
              (Names{"README", "a.json", "a.json.meta", "b.txt", "notes.meta"}));
}

TEST_F(FileManagementTest, AbsolutePathIsUsedUnchanged) {
    std::string absolute = (root_ / "levels").string();
    EXPECT_EQ(FileManagement::GetFoldersCountInDirectory(absolute, false), 2);
    EXPECT_EQ(FileManagement::GetFilesCountInDirectory(absolute, false), 3);
    EXPECT_EQ(Sorted(FileManagement::GetFileNamesInDirectory(absolute, false)),
              (Names{"README", "a.json", "b.txt"}));
    // The same text taken as relative lands under the data folder, where it does not exist.
    EXPECT_THROW(FileManagement::GetFilesCountInDirectory(absolute), fs::filesystem_error);
}

TEST_F(FileManagementTest, MissingDirectoryOrDataFolderIsAnError) {
    EXPECT_THROW(FileManagement::GetFoldersCountInDirectory("nowhere"), fs::filesystem_error);
    EXPECT_THROW(FileManagement::GetFileNamesInDirectory("nowhere"), fs::filesystem_error);
    // b.txt exists but is no directory, and that fails with the same error type as a missing path.
    EXPECT_THROW(
        FileManagement::GetFileNamesInDirectory((root_ / "levels" / "b.txt").string(), false),
        fs::filesystem_error);
    // With no data folder a relative path has no base. That is reported as a logic_error, unlike
    // the filesystem_error for a directory that is not there.
    FileManagement::SetDataFolder("");
    EXPECT_THROW(FileManagement::GetFilesCountInDirectory("levels"), std::logic_error);
}

TEST_F(FileManagementTest, EmptyDirectory) {
    fs::create_directories(root_ / "empty");
    EXPECT_EQ(FileManagement::GetFoldersCountInDirectory("empty"), 0);
    EXPECT_TRUE(FileManagement::GetFileNamesInDirectory("empty").empty());
}

}  // namespace
}  // namespace nw
