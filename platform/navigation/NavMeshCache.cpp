/*
 * Finds a baked mesh by a hash of its geometry and settings, and bakes only when no usable file
 * exists. BakeOrLoad turns KeyOf's hash into a file name, tries the writable folder and then the
 * shipped one through ReadEntry and NavMesh::FromData, and otherwise bakes and stores the result
 * with WriteEntry. The object holds just the two folder names; the rest of the state is on disk.
 * ReadEntry and WriteEntry share one header layout and must change together.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace nw {

namespace {

namespace fs = std::filesystem;

// File layout: magic, key, payload size, payload checksum (each 8 bytes, little-endian
// as written on this machine), then the mesh's data.
constexpr char kMagic[8] = {'N', 'W', 'N', 'A', 'V', 'M', '0', '1'};
// 8 bytes of magic plus three 8-byte words at offsets 8, 16 and 24; the payload starts at 32.
constexpr std::size_t kHeaderSize = 32;
// Raised whenever the bake itself changes, so meshes baked by older code are not reused.
constexpr std::uint64_t kBakeVersion = 2;
// Larger files are not ours: the biggest meshes are some tens of megabytes.
constexpr std::uintmax_t kMaxFileSize = 256u << 20;

// 64-bit FNV-1a, run on across calls, so the order of the calls matters. It makes both the keys
// and the payload checksums: changing it turns every stored file into a miss.
class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    // Hashes the bit pattern, not the value: 0.0 and -0.0 give different keys, which costs at most
    // an extra bake.
    void Float(float f) { Word(std::bit_cast<std::uint32_t>(f)); }
    void Word(std::uint64_t w) { Bytes(&w, sizeof w); }
    std::uint64_t Get() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::uint64_t Checksum(const std::vector<unsigned char>& data) {
    Hash h;
    h.Bytes(data.data(), data.size());
    return h.Get();
}

// Copies the bytes instead of casting the pointer, which would break the alignment and aliasing
// rules.
std::uint64_t ReadWord(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

void WriteWord(unsigned char* p, std::uint64_t w) {
    std::memcpy(p, &w, sizeof w);
}

// The stored tile data for key, or empty when the file is missing, foreign or damaged.
std::vector<unsigned char> ReadEntry(const std::string& path, std::uint64_t key) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // A missing file shows up in ec rather than as an exception. The lower bound keeps the header
    // reads below inside the buffer, the upper one limits the allocation.
    if (ec || size < kHeaderSize || size > kMaxFileSize) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(size))) {
        return {};
    }
    if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) return {};
    // The file name carries the key too, but a file that was renamed or copied would still hold
    // another mesh.
    if (ReadWord(file.data() + 8) != key) return {};
    // A file of 1032 bytes must state a payload of 1000, so a truncated or extended one is
    // rejected.
    if (ReadWord(file.data() + 16) != size - kHeaderSize) return {};
    std::vector<unsigned char> payload(file.begin() + kHeaderSize, file.end());
    if (ReadWord(file.data() + 24) != Checksum(payload)) return {};
    return payload;
}

// Writes through a temporary file renamed into place, so a reader never sees half a file.
bool WriteEntry(const std::string& path, std::uint64_t key,
                const std::vector<unsigned char>& payload, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::vector<unsigned char> file(kHeaderSize + payload.size());
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    WriteWord(file.data() + 8, key);
    WriteWord(file.data() + 16, payload.size());
    WriteWord(file.data() + 24, Checksum(payload));
    std::copy(payload.begin(), payload.end(), file.begin() + kHeaderSize);
    // The temporary sits in the same folder, so the rename stays within one file system.
    const std::string temporary = path + ".part";
    {
        // The inner scope closes the stream before the rename, since Windows may refuse to rename
        // an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
        // Flushing here brings a failed write, such as on a full disk, to light; the destructor
        // would swallow it.
        if (!out.flush()) {
            error = "cannot write " + temporary;
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // The message is taken before remove overwrites ec.
        error = ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

NavMeshCache::NavMeshCache(std::string folder, std::string shippedFolder)
    : folder_(std::move(folder)), shippedFolder_(std::move(shippedFolder)) {}

std::uint64_t NavMeshCache::KeyOf(const NavMeshBuildInput& input, const NavMeshSettings& settings) {
    Hash h;
    h.Word(kBakeVersion);
    // The payload is Detour tile data, so a change of Detour's format version must change the key
    // too.
    h.Word(DT_NAVMESH_VERSION);
    h.Float(settings.agentRadius);
    h.Float(settings.agentHeight);
    h.Float(settings.maxClimb);
    h.Float(settings.maxSlope);
    h.Float(settings.cellSize);
    h.Float(settings.cellHeight);
    h.Float(settings.minRegionArea);
    h.Word(settings.monotoneRegions ? 1 : 0);
    h.Word(static_cast<std::uint64_t>(settings.tileSize));
    // Each list is preceded by its length, so values cannot move from one list to the next and
    // leave the hashed bytes the same.
    h.Word(input.vertices.size());
    for (const Vector3& v : input.vertices) {
        h.Float(v.x);
        h.Float(v.y);
        h.Float(v.z);
    }
    h.Word(input.indices.size());
    // Going through 32 bits avoids sign extension: -1 is hashed as 0xffffffff.
    for (int i : input.indices) h.Word(static_cast<std::uint32_t>(i));
    h.Word(input.surfaces.size());
    for (NavSurface s : input.surfaces) h.Word(static_cast<std::uint64_t>(s));
    return h.Get();
}

std::string NavMeshCache::PathOf(std::uint64_t key) const {
    // Padded to 16 hex digits: key 255 becomes 00000000000000ff.navmesh.
    return (fs::path(folder_) / fmt::format("{:016x}.navmesh", key)).string();
}

std::unique_ptr<NavMesh> NavMeshCache::BakeOrLoad(const NavMeshBuildInput& input,
                                                  const NavMeshSettings& settings,
                                                  std::string* error) const {
    const std::uint64_t key = KeyOf(input, settings);
    const std::string path = PathOf(key);
    std::vector<unsigned char> stored = ReadEntry(path, key);
    if (!stored.empty()) {
        // A file that passes ReadEntry may still be refused here; the code then moves on to the
        // next source. The caller's error is not passed, so a miss leaves no message behind.
        if (std::unique_ptr<NavMesh> mesh = NavMesh::FromData(stored, settings)) return mesh;
    }
    if (!shippedFolder_.empty()) {
        // Same file name, other folder. A mesh found here is not copied to the writable folder.
        const std::string shipped = (fs::path(shippedFolder_) / fs::path(path).filename()).string();
        stored = ReadEntry(shipped, key);
        if (!stored.empty()) {
            if (std::unique_ptr<NavMesh> mesh = NavMesh::FromData(stored, settings)) return mesh;
        }
    }
    // A failed bake stores nothing, so the next call with the same input tries again.
    std::unique_ptr<NavMesh> mesh = NavMesh::Bake(input, settings, error);
    if (!mesh) return nullptr;
    // Kept apart from the caller's error, because the call still succeeds with a usable mesh.
    std::string writeError;
    if (!WriteEntry(path, key, mesh->GetData(), writeError)) {
        Log::Warning("navigation mesh cache: cannot store " + path + ": " + writeError);
    }
    return mesh;
}

}  // namespace nw
