// The navigation mesh's stored form: every tile's Detour data behind a small header, and
// the checks that keep damaged data from reaching Detour.
#include <Recast.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/navmesh/DetourNavMesh.h"

namespace nw {

using namespace navmesh_detail;

namespace {

// Serialised mesh: this header, then per tile its size (4 bytes) and Detour's tile data.
constexpr char kDataMagic[8] = {'N', 'W', 'N', 'A', 'V', 'T', '0', '1'};
// These bytes are copied to and from the stream as they lie in memory, so field order, widths and
// byte order are part of the stored form. The fields add up to 40 bytes with no padding. A change
// of layout needs a different kDataMagic, or older data would be read with shifted fields.
struct DataHeader {
    char magic[8];
    std::uint32_t tileCount;
    float orig[3];
    float tileWidth;
    float tileHeight;
    std::int32_t maxTiles;
    std::int32_t maxPolys;
};

// Empty when data is one Detour tile whose parts, as its header counts them, fill it exactly
// (Detour trusts those counts); else what is wrong.
std::string CheckTileData(const unsigned char* data, std::size_t size) {
    // Copied out rather than read through a cast pointer, because the tile may start at an offset
    // not aligned for dtMeshHeader.
    dtMeshHeader header;
    if (size < sizeof header) return "navigation mesh data is cut short";
    std::memcpy(&header, data, sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        return "navigation mesh data has a wrong magic number or version";
    }
    const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    // A negative count would turn into a huge size_t in the sum below. The upper limit also keeps
    // the int product 4 * detailTriCount in range: at most 4 * 1048576 = 4194304.
    for (int count : counts) {
        if (count < 0 || count > (1 << 20)) return "navigation mesh data has impossible counts";
    }
    // Rounds up to a multiple of four, as Detour does for each part of a tile: 13 becomes 16,
    // while 16 stays 16.
    const auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    // Must name every part that Detour lays out in a tile. Five vertices, for instance, add 5 * 12
    // = 60 bytes. A part left out here would make sound tiles fail the comparison below.
    const std::size_t expected =
        align4(sizeof(dtMeshHeader)) +
        align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount)) +
        align4(sizeof(dtPoly) * header.polyCount) + align4(sizeof(dtLink) * header.maxLinkCount) +
        align4(sizeof(dtPolyDetail) * header.detailMeshCount) +
        align4(sizeof(float) * 3 * header.detailVertCount) + align4(4 * header.detailTriCount) +
        align4(sizeof(dtBVNode) * header.bvNodeCount) +
        align4(sizeof(dtOffMeshConnection) * header.offMeshConCount);
    // A tile without polygons is refused too; BakeNavTile returns no data for such a tile, so none
    // is expected here.
    if (header.polyCount < 1 || expected != size) {
        return "navigation mesh data does not match its header";
    }
    return {};
}

}  // namespace

// Gathers the filled tiles first, so that their number and total size are known before the single
// allocation. The settings are not written; whoever loads the data passes them to FromData again.
std::vector<unsigned char> DetourNavMesh::GetData() const {
    const dtNavMesh& mesh = *impl_->mesh;
    std::vector<const dtMeshTile*> tiles;
    // getMaxTiles counts slots, not loaded tiles, so empty slots have to be skipped.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->data) tiles.push_back(tile);
    }
    const dtNavMeshParams* params = mesh.getParams();
    DataHeader header;
    std::memcpy(header.magic, kDataMagic, sizeof header.magic);
    header.tileCount = static_cast<std::uint32_t>(tiles.size());
    rcVcopy(header.orig, params->orig);
    header.tileWidth = params->tileWidth;
    header.tileHeight = params->tileHeight;
    header.maxTiles = params->maxTiles;
    header.maxPolys = params->maxPolys;
    // Tiles of 1000 and 600 bytes give 40 + (4 + 1000) + (4 + 600) = 1648 bytes. The writes below
    // advance by the same amounts and end exactly at the end of the buffer.
    std::size_t total = sizeof header;
    for (const dtMeshTile* tile : tiles) total += sizeof(std::uint32_t) + tile->dataSize;
    std::vector<unsigned char> data(total);
    unsigned char* out = data.data();
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    for (const dtMeshTile* tile : tiles) {
        const auto size = static_cast<std::uint32_t>(tile->dataSize);
        std::memcpy(out, &size, sizeof size);
        std::memcpy(out + sizeof size, tile->data, size);
        out += sizeof size + size;
    }
    return data;
}

// Checks the settings, the header and then tile after tile, copying each accepted tile into memory
// of its own. The mesh is assembled only once the whole input has been read, so a bad last tile
// leaves no half-built mesh.
std::unique_ptr<NavMeshBackend> DetourNavMesh::FromData(const std::vector<unsigned char>& data,
                                                        const NavMeshSettings& settings,
                                                        std::string* error) {
    if (std::string fault = CheckSettings(settings); !fault.empty()) return Fail(error, fault);
    DataHeader header;
    if (data.size() < sizeof header) return Fail(error, "navigation mesh data is cut short");
    std::memcpy(&header, data.data(), sizeof header);
    if (std::memcmp(header.magic, kDataMagic, sizeof header.magic) != 0) {
        return Fail(error, "navigation mesh data has a wrong magic number or version");
    }
    // Infinity passes the test for greater than zero, hence the extra isfinite on the tile sizes.
    // maxTiles is known to be at least 1 before the cast to unsigned, so a negative value cannot
    // wrap into a large limit.
    const bool gridOk =
        std::isfinite(header.orig[0]) && std::isfinite(header.orig[1]) &&
        std::isfinite(header.orig[2]) && header.tileWidth > 0 && header.tileHeight > 0 &&
        std::isfinite(header.tileWidth) && std::isfinite(header.tileHeight) &&
        header.maxTiles >= 1 && header.maxTiles <= kMaxTiles && header.maxPolys >= 1 &&
        header.tileCount >= 1 && header.tileCount <= static_cast<std::uint32_t>(header.maxTiles);
    if (!gridOk) return Fail(error, "navigation mesh data has an impossible tile grid");

    std::vector<Tile> tiles;
    // The tiles hold raw pointers that nothing frees by itself. Until Assemble takes them over,
    // every failure after the first copy has to leave through here.
    auto failFreeing = [&](const std::string& message) {
        for (Tile& tile : tiles) dtFree(tile.data);
        return Fail(error, message);
    };
    std::size_t offset = sizeof header;
    for (std::uint32_t i = 0; i < header.tileCount; ++i) {
        std::uint32_t size = 0;
        // offset never passes data.size(), so the subtraction cannot wrap. Comparing against the
        // bytes left also avoids adding a stored size to offset.
        if (data.size() - offset < sizeof size) {
            return failFreeing("navigation mesh data is cut short");
        }
        std::memcpy(&size, data.data() + offset, sizeof size);
        offset += sizeof size;
        if (size > data.size() - offset) return failFreeing("navigation mesh data is cut short");
        if (std::string fault = CheckTileData(data.data() + offset, size); !fault.empty()) {
            return failFreeing(fault);
        }
        // Detour's own allocator is used because the block is later released with dtFree. The cast
        // to int holds, since CheckTileData has tied size to counts of limited range.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!copy) return failFreeing("navigation mesh data: out of memory");
        std::memcpy(copy, data.data() + offset, size);
        tiles.push_back({copy, static_cast<int>(size)});
        offset += size;
    }
    if (offset != data.size()) {
        return failFreeing("navigation mesh data has bytes after its last tile");
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, header.orig);
    params.tileWidth = header.tileWidth;
    params.tileHeight = header.tileHeight;
    params.maxTiles = header.maxTiles;
    params.maxPolys = header.maxPolys;
    // Assemble takes over the tile blocks here, whether it succeeds or not, so nothing may be
    // freed after this call.
    return Assemble(Grid{params}, std::move(tiles), settings, error);
}

}  // namespace nw
