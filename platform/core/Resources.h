#pragma once
// The resource set: assets under assets/resources, loaded by path or by name and kept for
// the whole run. Paths are relative to assets/resources, use "/" and omit the extension.
// LoadAll lists assets in the byte order of their paths, folders depth first.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"

namespace nw {

class Resources {
public:
    // Loads a file of a given extension into an asset; error explains a failure.
    using Loader =
        std::function<std::unique_ptr<Asset>(const std::string& file, std::string& error)>;

    explicit Resources(std::string assetsDir);
    ~Resources();

    // The current resource set (the running engine's).
    static Resources& Get();

    const std::string& GetAssetsDir() const { return assetsDir_; }
    // Loader for files ending in extension (".wav"); JSON assets are built in.
    void AddLoader(const std::string& extension, Loader loader);

    // Asset at path, or nullptr (a broken file is logged with its error once).
    Asset* Load(const std::string& path);
    // Asset at path, or else the first asset (in LoadAll order) whose file name is name.
    Asset* LoadByName(const std::string& name);
    template <class T>
    T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path));
    }
    // Every asset under folder (recursively), in the documented stable order. Files that fail
    // to load are left out; when errors is given, their messages (file and place) go there.
    std::vector<Asset*> LoadAll(const std::string& folder,
                                std::vector<std::string>* errors = nullptr);

    // Reads the files of the entity templates loaded so far again, so that instances made
    // from now on follow edits made since; a template whose file no longer reads keeps what
    // it had and its error goes to errors. Paths that failed to load are tried afresh at
    // their next load. Returns the number of templates read again.
    int RereadTemplates(std::vector<std::string>& errors);

    // Checks that a path from level data stays inside the assets folder: relative, no
    // "..", no backslashes or empty segments. Returns false with a reason otherwise.
    static bool IsSafeRelativePath(const std::string& path, std::string& reason);
    // Absolute file for a path relative to the assets folder.
    std::string GetFile(const std::string& relativePath) const;
    // Checks that file, with every symbolic link on its way resolved, lies inside the assets
    // folder; otherwise returns false with error "<file>: ..." saying where it leads.
    bool IsInsideAssets(const std::string& file, std::string& error) const;
    // Last load error (empty when the last load succeeded).
    const std::string& GetLastError() const { return lastError_; }

private:
    std::unique_ptr<Asset> LoadFile(const std::string& file, const std::string& path,
                                    std::string& error);
    std::vector<std::string> ListFiles(const std::string& folder) const;
    // The regular files of a folder as (stem, file) in order, and its subfolders (links to
    // folders left out, as LoadAll leaves them) in the order of their names with a "/"
    // after them, which is LoadAll's. Read from the disk at the first load from it, when
    // reread, and after RereadTemplates: a load looks its file up there instead of listing
    // the folder again.
    struct FolderListing {
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> folders;
    };
    const FolderListing& GetFolderListing(const std::filesystem::path& dir, bool reread);
    // LoadByName below folder ("" for the top): the folder's files and subfolders in
    // LoadAll's order, so the walk stops at the first asset called name that loads.
    Asset* FindByName(const std::string& folder, const std::string& name);
    // The first file of the listing whose stem is name, or nullptr.
    static const std::string* FindFile(const FolderListing& listing, const std::string& name);
    // file with its links resolved; the folders resolved so far are kept in realFolders_.
    std::filesystem::path Resolve(const std::string& file, std::error_code& ec) const;

    std::string assetsDir_;
    // The assets folder with its links resolved, once it has been asked for.
    mutable std::optional<std::filesystem::path> realAssetsDir_;
    mutable std::map<std::string, std::filesystem::path> realFolders_;
    std::map<std::string, std::unique_ptr<Asset>> cache_;
    std::map<std::string, std::string> failed_;
    std::map<std::string, FolderListing> folders_;
    std::map<std::string, Loader> loaders_;
    std::string lastError_;
};

}  // namespace nw
