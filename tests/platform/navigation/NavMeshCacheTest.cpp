/*
 * Bakes one small scene through NavMeshCache and checks what lands on disk and what comes back
 * from it. Input and settings give a key, the key gives a path, and a later call with the same
 * pair reads that file instead of baking. Whether a call read or baked cannot be seen from the
 * mesh, so it is told from the file's write time or from whether a cache folder appears. Damaged
 * files and damaged raw data are fed in to see them refused, with the cache falling back to a
 * bake.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshCache.h"
#include "tests/platform/navigation/NavTestScene.h"
#include "tests/support/TestEngine.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// The same queries give the same answers on both meshes, to the bit.
void ExpectSameMesh(const NavMesh& a, const NavMesh& b) {
    EXPECT_EQ(a.GetPolygonCount(), b.GetPolygonCount());
    EXPECT_EQ(a.GetBoundsMin(), b.GetBoundsMin());
    EXPECT_EQ(a.GetBoundsMax(), b.GetBoundsMax());
    // Ends at z = 2, off the wall's middle, so the ways round its two ends differ in length and
    // the shorter one is unambiguous.
    std::optional<NavPath> pa = a.FindPath({-5, 0, 0}, {5, 0, 2});
    std::optional<NavPath> pb = b.FindPath({-5, 0, 0}, {5, 0, 2});
    // Ends this helper before an empty optional is read; the calling test carries on.
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->corners, pb->corners);
    // The serialized bytes are compared as well, which catches differences that a single path
    // would not show.
    EXPECT_EQ(a.GetData(), b.GetData());
}

TEST(NavMeshCacheTest, AStoredMeshIsReadBackAndADamagedOneIsBakedAgain) {
    test::TempDir dir;
    const NavMeshCache cache(dir.GetPath() + "/cache");
    const NavMeshBuildInput input = test::MakeSceneInput();
    const NavMeshSettings settings;
    // Baked without the cache, as the reference for the three results below.
    std::unique_ptr<NavMesh> fresh = test::BakeScene();
    ASSERT_NE(fresh, nullptr);

    std::unique_ptr<NavMesh> first = cache.BakeOrLoad(input, settings);
    ASSERT_NE(first, nullptr);
    const std::string path = cache.PathOf(NavMeshCache::KeyOf(input, settings));
    // Asserted, since last_write_time throws when the file is missing.
    ASSERT_TRUE(fs::exists(path));
    ExpectSameMesh(*fresh, *first);

    // Read back, not baked and written again: the file is left as it was.
    const auto written = fs::last_write_time(path);
    std::unique_ptr<NavMesh> second = cache.BakeOrLoad(input, settings);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fs::last_write_time(path), written);
    ExpectSameMesh(*fresh, *second);

    // One flipped byte in the tile data: refused by the checksum, baked again and rewritten.
    {
        // Opened for reading and writing because out alone would empty the file. The block closes
        // the stream, so the changed byte is on disk before the next call reads it.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x7f');
    }
    std::unique_ptr<NavMesh> third = cache.BakeOrLoad(input, settings);
    ASSERT_NE(third, nullptr);
    ExpectSameMesh(*fresh, *third);
    EXPECT_NE(fs::last_write_time(path), written);
}

TEST(NavMeshCacheTest, AShippedMeshIsReadWithoutBakingOrWritingAndADamagedOneIsIgnored) {
    test::TempDir dir;
    const NavMeshBuildInput input = test::MakeSceneInput();
    const NavMeshSettings settings;
    // The shipped folder holds what a cache filled by a bake holds.
    const NavMeshCache baking(dir.GetPath() + "/shipped");
    std::unique_ptr<NavMesh> baked = baking.BakeOrLoad(input, settings);
    ASSERT_NE(baked, nullptr);
    const std::string shippedPath = baking.PathOf(NavMeshCache::KeyOf(input, settings));

    // Two folders: the cache's own comes first, then the shipped one, which is only read.
    const NavMeshCache cache(dir.GetPath() + "/cache", dir.GetPath() + "/shipped");
    std::unique_ptr<NavMesh> loaded = cache.BakeOrLoad(input, settings);
    ASSERT_NE(loaded, nullptr);
    ExpectSameMesh(*baked, *loaded);
    EXPECT_FALSE(fs::exists(dir.GetPath() + "/cache")) << "a shipped mesh is not copied";

    // A damaged shipped file is passed over: the mesh is baked and kept in the cache folder.
    std::fstream(shippedPath, std::ios::in | std::ios::out | std::ios::binary).seekp(40).put('x');
    std::unique_ptr<NavMesh> rebaked = cache.BakeOrLoad(input, settings);
    ASSERT_NE(rebaked, nullptr);
    ExpectSameMesh(*baked, *rebaked);
    // The same input and settings give the same key, so the new file has the shipped one's name
    // but lies in the cache folder.
    EXPECT_TRUE(fs::exists(cache.PathOf(NavMeshCache::KeyOf(input, settings))));
}

TEST(NavMeshCacheTest, TheKeyFollowsGeometryAndSettings) {
    const NavMeshBuildInput input = test::MakeSceneInput();
    const std::uint64_t key = NavMeshCache::KeyOf(input, NavMeshSettings{});
    NavMeshBuildInput moved = input;
    // Far smaller than a cell, so the baked mesh might well come out the same; the key must change
    // all the same, as it follows the input and not the result.
    moved.vertices[0].x += 0.001f;
    NavMeshSettings wider;
    wider.agentRadius = 0.6f;
    EXPECT_NE(NavMeshCache::KeyOf(moved, NavMeshSettings{}), key);
    // Each variant changes a single setting, so a field left out of the key shows up in its own
    // check.
    NavMeshSettings tiled;
    tiled.tileSize = 64;
    NavMeshSettings coarser;
    coarser.cellSize = NavMeshSettings::CellSizeFor(0.4f);
    EXPECT_NE(NavMeshCache::KeyOf(input, wider), key);
    EXPECT_NE(NavMeshCache::KeyOf(input, tiled), key);
    EXPECT_NE(NavMeshCache::KeyOf(input, coarser), key);
    // An input built afresh gives the same key: it depends on the contents, not on the object, and
    // so holds from one run to the next.
    EXPECT_EQ(NavMeshCache::KeyOf(test::MakeSceneInput(), NavMeshSettings{}), key);
}

TEST(NavMeshCacheTest, ATiledMeshIsReadBackTileForTile) {
    test::TempDir dir;
    const NavMeshCache cache(dir.GetPath() + "/cache");
    NavMeshSettings settings;
    settings.tileSize = 48;
    const NavMeshBuildInput input = test::MakeSceneInput();
    std::unique_ptr<NavMesh> fresh = NavMesh::Bake(input, settings);
    // The first call bakes and writes, the second reads; fresh never touches the cache.
    std::unique_ptr<NavMesh> stored = cache.BakeOrLoad(input, settings);
    std::unique_ptr<NavMesh> readBack = cache.BakeOrLoad(input, settings);
    ASSERT_TRUE(fresh && stored && readBack);
    EXPECT_GT(readBack->GetTileCount(), 1);
    EXPECT_EQ(readBack->GetTileCount(), fresh->GetTileCount());
    ExpectSameMesh(*fresh, *readBack);
}

TEST(NavMeshCacheTest, DataThatIsNotAMeshIsRefused) {
    NavMeshSettings tiled;
    tiled.tileSize = 48;
    const std::unique_ptr<NavMesh> meshes[] = {test::BakeScene(),
                                               NavMesh::Bake(test::MakeSceneInput(), tiled)};
    // Both layouts are damaged in the same ways, the mesh of one tile and the mesh of many.
    for (const auto& mesh : meshes) {
        ASSERT_NE(mesh, nullptr);
        const std::vector<unsigned char> data = mesh->GetData();
        std::vector<unsigned char> cut(data.begin(), data.begin() + data.size() / 2);
        std::vector<unsigned char> badMagic = data;
        // Flipping all bits changes the byte whatever it held, so the case cannot pass by chance.
        badMagic[0] ^= 0xff;
        std::vector<unsigned char> longer = data;
        longer.push_back(0);
        // The first tile's Detour header starts after the grid header and its size.
        std::vector<unsigned char> badTile = data;
        badTile[44] ^= 0xff;
        std::vector<unsigned char> moreTiles = data;
        // The header now claims another tile while the data stays as long as before, so reading
        // must stop at the end of the data and not trust the count.
        moreTiles[8] += 1;
        const std::vector<unsigned char> cases[] = {{},     {1, 2, 3}, cut,      badMagic,
                                                    longer, badTile,   moreTiles};
        for (const auto& c : cases) {
            std::string error;
            EXPECT_EQ(NavMesh::FromData(c, NavMeshSettings{}, &error), nullptr) << c.size();
            // The error is declared anew for each case, so a message left by an earlier one cannot
            // satisfy this.
            EXPECT_NE(error.find("navigation mesh data"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace nw
