#include "platform/core/Resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/DataNode.h"
#include "platform/core/Engine.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

namespace fs = std::filesystem;

namespace {

// fs::path::stem of a file name, without building a path.
std::string StemOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string NotAnEntityObject(const std::string& file) {
    return file + ": \"entity\" must be an object describing the template's root entity";
}

}  // namespace

Resources::Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
Resources::~Resources() = default;

Resources& Resources::Get() {
    return Engine::Get().GetResources();
}

void Resources::AddLoader(const std::string& extension, Loader loader) {
    loaders_[extension] = std::move(loader);
}

bool Resources::IsSafeRelativePath(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "is empty";
        return false;
    }
    if (path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos) {
        reason = "must be a relative path inside the assets folder";
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            reason =
                "must not contain empty, \".\" or \"..\" parts: it has to stay inside the assets "
                "folder";
            return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Resources::GetFile(const std::string& relativePath) const {
    return assetsDir_ + "/" + relativePath;
}

fs::path Resources::Resolve(const std::string& file, std::error_code& ec) const {
    // A plain file is where its folder resolves to: folders are resolved once each, which
    // spares a link lookup per path part and file. A link, or a name such as "..", is
    // resolved in full.
    const fs::path path(file);
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == ".." ||
        fs::symlink_status(path, ec).type() == fs::file_type::symlink) {
        return fs::canonical(path, ec);
    }
    const std::string parent = path.parent_path().string();
    auto it = realFolders_.find(parent);
    if (it == realFolders_.end()) {
        fs::path real = fs::canonical(path.parent_path(), ec);
        if (ec) return {};
        it = realFolders_.emplace(parent, std::move(real)).first;
    }
    return it->second / name;
}

bool Resources::IsInsideAssets(const std::string& file, std::string& error) const {
    std::error_code ec;
    // A missing file leads nowhere; its reader reports it.
    if (!fs::exists(file, ec)) return true;
    if (!realAssetsDir_) {
        fs::path resolved = fs::canonical(assetsDir_, ec);
        if (ec) {
            error = fmt::format("{}: the assets folder {} cannot be resolved: {}", file, assetsDir_,
                                ec.message());
            return false;
        }
        realAssetsDir_ = std::move(resolved);
    }
    const fs::path& root = *realAssetsDir_;
    fs::path real = Resolve(file, ec);
    if (ec) {
        error = fmt::format("{}: cannot be resolved: {}", file, ec.message());
        return false;
    }
    // Compare whole path components, so "assets2" does not pass for "assets".
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) {
        error = fmt::format(
            "{}: leads to {}, outside the assets folder {} (through a symbolic "
            "link)",
            file, real.string(), root.string());
        return false;
    }
    return true;
}

std::vector<std::string> Resources::ListFiles(const std::string& folder) const {
    // Resource paths (without extension) of every file under folder, in byte order of the
    // relative path with its extension, which keeps the order independent of the file system.
    std::vector<std::string> rel;
    fs::path root = fs::path(assetsDir_) / "resources";
    fs::path dir = folder.empty() ? root : root / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The walk's paths all start with root, so the name is the path below it; resolving
        // links here (fs::relative) would cost a system call per path component and file.
        rel.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(rel.begin(), rel.end());
    return rel;
}

std::unique_ptr<Asset> Resources::LoadFile(const std::string& file, const std::string& path,
                                           std::string& error) {
    std::string ext = fs::path(file).extension().string();
    if (ext != ".json") {
        auto it = loaders_.find(ext);
        if (it == loaders_.end()) {
            error = file + ": no loader for files of type " + ext;
            return nullptr;
        }
        std::unique_ptr<Asset> asset = it->second(file, error);
        if (asset) asset->SetPath(path);
        return asset;
    }
    DataNode root;
    if (!LoadDataNodeFile(file, root, error)) return nullptr;
    if (DataNode* entity = root.Find("entity")) {
        if (!entity->IsObject()) {
            error = NotAnEntityObject(file);
            return nullptr;
        }
        // The file's tree is not needed any more: the template takes it over.
        auto tmpl = std::make_unique<EntityTemplate>(std::move(*entity), file);
        tmpl->SetTypeInfo(TypeRegistry::Get().Find<EntityTemplate>());
        tmpl->SetPath(path);
        return tmpl;
    }
    const DataNode* typeNode = root.Find("type");
    if (!typeNode || !typeNode->IsString()) {
        error = file + ": expected \"type\" (the asset's type) or \"entity\" (an entity template)";
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeNode->GetString());
    if (!type || !type->IsAsset() || !type->CanCreate()) {
        error = fmt::format("{}: \"{}\" is not an asset type", file, typeNode->GetString());
        return nullptr;
    }
    std::unique_ptr<Object> obj = type->Create();
    std::unique_ptr<Asset> asset(static_cast<Asset*>(obj.release()));
    asset->SetPath(path);
    LoadContext ctx(file);
    type->ReadFields(type->FromObject(asset.get()), root, ctx, {"type"});
    if (ctx.HasErrors()) {
        error = ctx.GetErrors().front();
        return nullptr;
    }
    return asset;
}

Asset* Resources::Load(const std::string& path) {
    lastError_.clear();
    std::string reason;
    if (!IsSafeRelativePath(path, reason)) {
        lastError_ = fmt::format("resource path \"{}\" {}", path, reason);
        return nullptr;
    }
    if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
    if (auto it = failed_.find(path); it != failed_.end()) {
        lastError_ = it->second;
        return nullptr;
    }
    // The path names a file without its extension; find it among the folder's files.
    const fs::path base = fs::path(assetsDir_) / "resources" / path;
    const std::string name = base.filename().string();
    // Of several files with this name and different extensions, the first in byte order. A
    // name the remembered listing lacks may be a file written since: the folder is read again.
    const std::string* found = FindFile(GetFolderListing(base.parent_path(), false), name);
    if (!found) found = FindFile(GetFolderListing(base.parent_path(), true), name);
    if (!found) {
        lastError_ = fmt::format("was not found under {}/resources", assetsDir_);
        return nullptr;
    }
    const std::string file = *found;
    std::string error;
    std::unique_ptr<Asset> asset =
        IsInsideAssets(file, error) ? LoadFile(file, path, error) : nullptr;
    if (!asset) {
        failed_[path] = error;
        lastError_ = error;
        Log::Error(error);
        return nullptr;
    }
    Asset* raw = asset.get();
    cache_[path] = std::move(asset);
    return raw;
}

const std::string* Resources::FindFile(const FolderListing& listing, const std::string& name) {
    const auto& files = listing.files;
    auto found = std::lower_bound(files.begin(), files.end(), name,
                                  [](const std::pair<std::string, std::string>& f,
                                     const std::string& n) { return f.first < n; });
    return found != files.end() && found->first == name ? &found->second : nullptr;
}

const Resources::FolderListing& Resources::GetFolderListing(const fs::path& dir, bool reread) {
    auto [it, added] = folders_.try_emplace(dir.string());
    if (!added && !reread) return it->second;
    FolderListing& listing = it->second;
    listing.files.clear();
    listing.folders.clear();
    // readdir's file types spare a status query per entry, which directory_iterator would
    // make through several path objects; only links and unknown types are asked about.
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr) return listing;
    std::string file = dir.native();
    if (file.empty() || file.back() != '/') file += '/';
    const std::size_t nameStart = file.size();
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        file.resize(nameStart);
        file += name;
        unsigned char type = entry->d_type;
        struct stat info {};
        if (type == DT_UNKNOWN && lstat(file.c_str(), &info) == 0) {
            // The file system did not tell; ask without following a link.
            type = S_ISREG(info.st_mode)   ? DT_REG
                   : S_ISDIR(info.st_mode) ? DT_DIR
                   : S_ISLNK(info.st_mode) ? DT_LNK
                                           : DT_UNKNOWN;
        }
        // A link counts as the regular file it leads to; links to folders are left out, as
        // LoadAll's walk does not follow them.
        const bool regular = type == DT_REG || (type == DT_LNK && stat(file.c_str(), &info) == 0 &&
                                                S_ISREG(info.st_mode));
        const bool subfolder = type == DT_DIR;
        if (regular) {
            listing.files.emplace_back(StemOf(name), file);
        } else if (subfolder) {
            listing.folders.emplace_back(name);
        }
    }
    closedir(folder);
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.folders.begin(), listing.folders.end(),
              [](const std::string& a, const std::string& b) { return a + '/' < b + '/'; });
    return listing;
}

int Resources::RereadTemplates(std::vector<std::string>& errors) {
    failed_.clear();
    folders_.clear();
    realFolders_.clear();
    int count = 0;
    for (auto& [path, asset] : cache_) {
        auto* tmpl = dynamic_cast<EntityTemplate*>(asset.get());
        if (tmpl == nullptr) continue;
        DataNode root;
        std::string error;
        if (!LoadDataNodeFile(tmpl->GetFile(), root, error)) {
            errors.push_back(error);
            continue;
        }
        DataNode* entity = root.Find("entity");
        if (entity == nullptr || !entity->IsObject()) {
            errors.push_back(NotAnEntityObject(tmpl->GetFile()));
            continue;
        }
        tmpl->SetRoot(std::move(*entity));
        ++count;
    }
    return count;
}

Asset* Resources::LoadByName(const std::string& name) {
    if (Asset* a = Load(name)) return a;
    return FindByName("", name);
}

Asset* Resources::FindByName(const std::string& folder, const std::string& name) {
    const fs::path root = fs::path(assetsDir_) / "resources";
    const FolderListing& listing = GetFolderListing(folder.empty() ? root : root / folder, false);
    const auto below = [&folder](const std::string& child) {
        return folder.empty() ? child : folder + "/" + child;
    };
    // Of this folder's files called name, the first by its name with extension; Load takes
    // that one too. Loading may read the listing again, so what is needed is copied.
    std::string file;
    if (const std::string* found = FindFile(listing, name)) {
        file = found->substr(found->rfind('/') + 1);
    }
    const std::vector<std::string> folders = listing.folders;
    for (const std::string& sub : folders) {
        // LoadAll's order compares the file's name with the subfolder's followed by "/".
        if (!file.empty() && file < sub + '/') {
            file.clear();
            if (Asset* a = Load(below(name))) return a;
        }
        if (Asset* a = FindByName(below(sub), name)) return a;
    }
    if (!file.empty()) return Load(below(name));
    return nullptr;
}

std::vector<Asset*> Resources::LoadAll(const std::string& folder,
                                       std::vector<std::string>* errors) {
    std::vector<Asset*> out;
    std::string reason;
    if (!folder.empty() && !IsSafeRelativePath(folder, reason)) return out;
    std::string last;
    for (const std::string& rel : ListFiles(folder)) {
        fs::path p(rel);
        std::string path = (p.parent_path() / p.stem()).generic_string();
        if (path == last) continue;  // two files with one stem: the first one stands
        last = path;
        if (Asset* a = Load(path)) {
            out.push_back(a);
        } else if (errors) {
            errors->push_back(GetLastError());
        }
    }
    return out;
}

}  // namespace nw
