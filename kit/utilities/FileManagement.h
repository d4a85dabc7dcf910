#pragma once
// Counts and lists the folders and files directly inside a directory.

#include <string>
#include <vector>

namespace nw {

// Relative paths are taken under the application's data folder, which the app sets at start.
// Entries come in the order the file system lists them; nothing is recursed into. A missing
// or unreadable directory throws std::filesystem::filesystem_error; a relative path while no
// data folder is set throws std::logic_error.
class FileManagement {
public:
    // Sets the data folder that relative paths are joined to (with "/").
    static void SetDataFolder(const std::string& path);
    // The data folder last set; empty before the first SetDataFolder.
    static const std::string& GetDataFolder();

    // Number of directories in the directory.
    static int GetFoldersCountInDirectory(const std::string& path, bool pathIsRelative = true);
    // Number of files in the directory, not counting "*.meta" files unless includeMetaFiles.
    static int GetFilesCountInDirectory(const std::string& path, bool pathIsRelative = true,
                                        bool includeMetaFiles = false);
    // Bare names of the directories in the directory.
    static std::vector<std::string> GetFolderNamesInDirectory(const std::string& path,
                                                              bool pathIsRelative = true);
    // Bare names of the files in the directory, leaving out "*.meta" unless includeMetaFiles.
    static std::vector<std::string> GetFileNamesInDirectory(const std::string& path,
                                                            bool pathIsRelative = true,
                                                            bool includeMetaFiles = false);
};

}  // namespace nw
