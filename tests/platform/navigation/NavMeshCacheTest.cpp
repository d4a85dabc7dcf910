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
    std::optional<NavPath> pa = a.FindPath({-5, 0, 0}, {5, 0, 2});
    std::optional<NavPath> pb = b.FindPath({-5, 0, 0}, {5, 0, 2});
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->corners, pb->corners);
    EXPECT_EQ(a.GetTileData(), b.GetTileData());
}

TEST(NavMeshCacheTest, AStoredMeshIsReadBackAndADamagedOneIsBakedAgain) {
    test::TempDir dir;
    const NavMeshCache cache(dir.GetPath() + "/cache");
    const NavMeshBuildInput input = test::MakeSceneInput();
    const NavMeshSettings settings;
    std::unique_ptr<NavMesh> fresh = test::BakeScene();
    ASSERT_NE(fresh, nullptr);

    std::unique_ptr<NavMesh> first = cache.BakeOrLoad(input, settings);
    ASSERT_NE(first, nullptr);
    const std::string path = cache.PathOf(NavMeshCache::KeyOf(input, settings));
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
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x7f');
    }
    std::unique_ptr<NavMesh> third = cache.BakeOrLoad(input, settings);
    ASSERT_NE(third, nullptr);
    ExpectSameMesh(*fresh, *third);
    EXPECT_NE(fs::last_write_time(path), written);
}

TEST(NavMeshCacheTest, TheKeyFollowsGeometryAndSettings) {
    const NavMeshBuildInput input = test::MakeSceneInput();
    const std::uint64_t key = NavMeshCache::KeyOf(input, NavMeshSettings{});
    NavMeshBuildInput moved = input;
    moved.vertices[0].x += 0.001f;
    NavMeshSettings wider;
    wider.agentRadius = 0.6f;
    EXPECT_NE(NavMeshCache::KeyOf(moved, NavMeshSettings{}), key);
    EXPECT_NE(NavMeshCache::KeyOf(input, wider), key);
    EXPECT_EQ(NavMeshCache::KeyOf(test::MakeSceneInput(), NavMeshSettings{}), key);
}

TEST(NavMeshCacheTest, TileDataThatIsNotAMeshIsRefused) {
    std::unique_ptr<NavMesh> mesh = test::BakeScene();
    ASSERT_NE(mesh, nullptr);
    const std::vector<unsigned char> data = mesh->GetTileData();
    std::vector<unsigned char> cut(data.begin(), data.begin() + data.size() / 2);
    std::vector<unsigned char> badMagic = data;
    badMagic[0] ^= 0xff;
    std::vector<unsigned char> longer = data;
    longer.push_back(0);
    const std::vector<unsigned char> cases[] = {{}, {1, 2, 3}, cut, badMagic, longer};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(NavMesh::FromTileData(c, NavMeshSettings{}, &error), nullptr) << c.size();
        EXPECT_NE(error.find("navigation mesh data"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace nw
