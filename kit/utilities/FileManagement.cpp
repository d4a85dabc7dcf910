/*
 * Lists or counts the files and subfolders directly inside one directory, given either as a path
 * used unchanged or relative to a data folder stored for the whole program. Each count is the size
 * of the matching name list, so both follow the same filter. A relative path needs SetDataFolder
 * first, and a directory that can't be opened makes the iterator throw
 * std::filesystem::filesystem_error.
 */
#include "kit/utilities/FileManagement.h"

#include <filesystem>
#include <stdexcept>

namespace nw {

namespace fs = std::filesystem;

namespace {

std::string& DataFolder() {
    static std::string folder;
    return folder;
}

std::string ResolveDirectory(const std::string& path, bool pathIsRelative) {
    if (!pathIsRelative) return path;
    // Without this check a relative path would silently become one under the root folder.
    if (DataFolder().empty()) {
        throw std::logic_error("FileManagement: the data folder is not set, cannot resolve \"" +
                               path + "\"");
    }
    // With the data folder "/data", the path "levels" becomes "/data/levels".
    return DataFolder() + "/" + path;
}

// Everything that is not a directory counts as a file, as a plain directory listing would.
bool IsListedFile(const fs::directory_entry& entry, bool includeMetaFiles) {
    std::error_code ec;
    // The error_code overload returns false on failure instead of throwing, so an entry whose type
    // can't be read is listed as a file and not as a folder.
    if (entry.is_directory(ec)) return false;
    return includeMetaFiles || !entry.path().filename().string().ends_with(".meta");
}

bool IsListedFolder(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_directory(ec);
}

}  // namespace

void FileManagement::SetDataFolder(const std::string& path) {
    DataFolder() = path;
}

// Returns a reference to the stored string, so a later SetDataFolder changes what the caller sees
// through it.
const std::string& FileManagement::GetDataFolder() {
    return DataFolder();
}

int FileManagement::GetFoldersCountInDirectory(const std::string& path, bool pathIsRelative) {
    return static_cast<int>(GetFolderNamesInDirectory(path, pathIsRelative).size());
}

int FileManagement::GetFilesCountInDirectory(const std::string& path, bool pathIsRelative,
                                             bool includeMetaFiles) {
    return static_cast<int>(GetFileNamesInDirectory(path, pathIsRelative, includeMetaFiles).size());
}

std::vector<std::string> FileManagement::GetFolderNamesInDirectory(const std::string& path,
                                                                   bool pathIsRelative) {
    std::vector<std::string> names;
    // The iterator doesn't descend into subfolders and yields entries in an unspecified order, so
    // a caller that needs a stable order must sort the names.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(ResolveDirectory(path, pathIsRelative))) {
        if (IsListedFolder(entry)) names.push_back(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> FileManagement::GetFileNamesInDirectory(const std::string& path,
                                                                 bool pathIsRelative,
                                                                 bool includeMetaFiles) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(ResolveDirectory(path, pathIsRelative))) {
        if (IsListedFile(entry, includeMetaFiles)) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

}  // namespace nw
