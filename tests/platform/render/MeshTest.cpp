/*
 * Checks mesh geometry without drawing it: generated primitives, recalculated normals, setter
 * rules and meshes loaded from JSON. The primitive test runs over a table of expected counts,
 * sizes and volumes, with two helpers that derive a face normal and an enclosed volume from the
 * vertex and triangle lists. Between them they catch flipped, empty or missing faces. The last two
 * tests check that triangle indices are validated both in the setter and in the loader.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Resources.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

constexpr float kPi = 3.14159265f;

// Crosses the two edges that leave the triangle's first corner. The direction follows the winding
// and the length is twice the area, so zero means a degenerate triangle. The result is not
// normalised.
Vector3 FaceNormal(const Mesh& m, int t) {
    const auto& v = m.GetVertices();
    const auto& i = m.GetTriangles();
    return glm::cross(v[i[t * 3 + 1]] - v[i[t * 3]], v[i[t * 3 + 2]] - v[i[t * 3]]);
}

// Volume enclosed by the triangles (divergence theorem): positive only when every face
// winds outward, and near the true volume only when the surface is closed.
float SignedVolume(const Mesh& m) {
    const auto& v = m.GetVertices();
    const auto& i = m.GetTriangles();
    float sum = 0;
    for (std::size_t k = 0; k < i.size(); k += 3) {
        // Each term is six times the signed volume of the tetrahedron between this triangle and
        // the origin, hence the division by 6 at the end.
        sum += glm::dot(v[i[k]], glm::cross(v[i[k + 1]], v[i[k + 2]]));
    }
    return sum / 6.0f;
}

struct PrimitiveCase {
    PrimitiveMesh kind;
    int vertices;   // -1: not fixed by convention
    int triangles;  // -1: not fixed by convention
    Vector3 extents;
    float volume;  // 0: open surface
};

// Extents are half sizes. The capsule is a cylinder of radius 0.5 and height 1 (pi * 0.25) plus
// two half spheres (pi / 6), so it stands 2 high. The plane is a grid of 11 x 11 = 121 vertices,
// whose 10 x 10 cells make 200 triangles.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveMesh::Cube, 24, 12, {0.5f, 0.5f, 0.5f}, 1.0f},
    {PrimitiveMesh::Sphere, -1, -1, {0.5f, 0.5f, 0.5f}, kPi / 6},
    {PrimitiveMesh::Capsule, -1, -1, {0.5f, 1.0f, 0.5f}, kPi * 0.25f + kPi / 6},
    {PrimitiveMesh::Cylinder, -1, -1, {0.5f, 1.0f, 0.5f}, kPi * 0.5f},
    {PrimitiveMesh::Cone, -1, -1, {0.5f, 0.5f, 0.5f}, kPi * 0.25f / 3},
    {PrimitiveMesh::Plane, 121, 200, {5.0f, 0.0f, 5.0f}, 0},
    {PrimitiveMesh::Quad, 4, 2, {0.5f, 0.5f, 0.0f}, 0},
};

TEST(MeshTest, PrimitivesHaveTheirSizeCountsAndOutwardFaces) {
    for (const PrimitiveCase& c : kPrimitives) {
        std::unique_ptr<Mesh> m = Mesh::CreatePrimitive(c.kind);
        SCOPED_TRACE(m->GetName());
        if (c.vertices >= 0) {
            EXPECT_EQ(m->GetVertexCount(), c.vertices);
        }
        if (c.triangles >= 0) {
            EXPECT_EQ(m->GetTriangleCount(), c.triangles);
        }
        ASSERT_GT(m->GetTriangleCount(), 0);
        // Normals are indexed by vertex in the loop below, so a size mismatch has to stop the test
        // here rather than read out of range.
        ASSERT_EQ(m->GetNormals().size(), m->GetVertices().size());
        ASSERT_EQ(m->GetUV().size(), m->GetVertices().size());
        const Bounds& b = m->GetBounds();
        EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(b.extents - c.extents), 0.0f, 1e-5f);

        // Compares each face with the normals at its corners. This also covers the open plane and
        // quad, whose winding the volume check cannot judge.
        for (int t = 0; t < m->GetTriangleCount(); ++t) {
            Vector3 face = FaceNormal(*m, t);
            ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t << " has no area";
            for (int k = 0; k < 3; ++k) {
                int idx = m->GetTriangles()[t * 3 + k];
                ASSERT_NEAR(glm::length(m->GetNormals()[idx]), 1.0f, 1e-4f);
                ASSERT_GT(glm::dot(Normalized(face), m->GetNormals()[idx]), 0.0f)
                    << "triangle " << t << " winds against its vertex normals";
            }
        }
        if (c.volume > 0) {
            // Faceting shaves a little off round shapes.
            EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * 0.05f);
        }
    }
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveMesh::Plane)->GetNormals()[0], Vector3(0, 1, 0));
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveMesh::Quad)->GetNormals()[0], Vector3(0, 0, -1));
    // The two functions treat None differently: creating it gives an empty mesh, while asking for
    // the shared one gives null.
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveMesh::None)->GetVertexCount(), 0);
    EXPECT_EQ(Mesh::GetSharedPrimitive(PrimitiveMesh::Cube),
              Mesh::GetSharedPrimitive(PrimitiveMesh::Cube));
    EXPECT_EQ(Mesh::GetSharedPrimitive(PrimitiveMesh::None), nullptr);
}

TEST(MeshTest, RecalculatedNormalsMatchTheShapes) {
    for (PrimitiveMesh kind : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere}) {
        std::unique_ptr<Mesh> m = Mesh::CreatePrimitive(kind);
        // Copied out first, since RecalculateNormals replaces the mesh's own list. The limit of
        // 0.98 below lets a unit normal tilt by about 11 degrees.
        std::vector<Vector3> generated = m->GetNormals();
        m->RecalculateNormals();
        std::vector<bool> used(generated.size(), false);
        for (int i : m->GetTriangles()) used[i] = true;
        for (std::size_t i = 0; i < generated.size(); ++i) {
            // A pole keeps one spare copy for texture coordinates that no triangle uses.
            if (!used[i]) continue;
            // Seam and pole vertices see the faces of one side only.
            ASSERT_GT(glm::dot(generated[i], m->GetNormals()[i]), 0.98f) << "vertex " << i;
        }
    }
}

TEST(MeshTest, SettersKeepBoundsAndRefuseBadTriangles) {
    LogCapture log;
    Mesh m;
    m.SetName("Fan");
    std::uint64_t v0 = m.GetVersion();
    // No triangles exist yet, so the bounds come from the vertices alone. The last point stretches
    // x down to -3 although it never joins a triangle.
    m.SetVertices({{0, 0, 0}, {0, 0, 2}, {1, 0, 0}, {-3, 1, 0}});
    EXPECT_EQ(m.GetBounds().GetMin(), Vector3(-3, 0, 0));
    EXPECT_EQ(m.GetBounds().GetMax(), Vector3(1, 1, 2));
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    // The version grows when the mesh is edited. The check asks only for a larger number, not for
    // a fixed step per call.
    EXPECT_GT(m.GetVersion(), v0);
    m.RecalculateNormals();
    // The edges (0, 0, 2) and (1, 0, 0) cross to (0, 2, 0), which normalises to straight up.
    EXPECT_NEAR(glm::distance(m.GetNormals()[0], Vector3(0, 1, 0)), 0.0f, 1e-6f);
    EXPECT_EQ(m.GetNormals()[3], Vector3(0.0f));  // in no triangle

    // With 4 vertices the valid indices are 0 to 3. A refused list must leave the earlier one in
    // place, as the comparison with {0, 1, 2} shows after both refusals.
    EXPECT_FALSE(m.SetTriangles({0, 1, 4}));
    EXPECT_TRUE(log.Contains("Mesh \"Fan\": triangle index 4 (entry 2) is outside the 4 vertices"));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_TRUE(log.Contains("2 triangle indices is not a multiple of 3"));
    EXPECT_EQ(m.GetTriangles(), (std::vector<int>{0, 1, 2}));

    m.Clear();
    EXPECT_EQ(m.GetVertexCount(), 0);
    EXPECT_EQ(m.GetTriangleCount(), 0);
    EXPECT_EQ(m.GetBounds().extents, Vector3(0.0f));
}

TEST(MeshTest, MeshAssetsLoadFromDataInAnyFieldOrder) {
    RegisterRenderTypes();
    LogCapture log;
    TestEngine engine;
    // The triangles stand before the vertices here, so their indices can be checked only once both
    // fields have been read.
    engine.GetAssets().Write("resources/meshes/Tri.json", R"({"type": "Mesh",
        "triangles": [0, 1, 2], "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]]})");
    engine.GetAssets().Write("resources/meshes/Box.json", R"({"type": "Mesh",
        "primitive": "Cube"})");
    engine.GetAssets().Write("resources/meshes/Bad.json", R"({"type": "Mesh",
        "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 3]})");
    Resources& res = engine.Get().GetResources();

    auto* tri = res.Load<Mesh>("meshes/Tri");
    ASSERT_NE(tri, nullptr) << res.GetLastError();
    EXPECT_EQ(tri->GetName(), "Tri");
    EXPECT_EQ(tri->GetTriangleCount(), 1);
    ASSERT_EQ(tri->GetNormals().size(), 3u);  // made from the triangles
    // Edges (0, 1, 0) and (1, 0, 0) cross to (0, 0, -1), so this triangle faces down the z axis.
    EXPECT_NEAR(glm::distance(tri->GetNormals()[0], Vector3(0, 0, -1)), 0.0f, 1e-6f);

    auto* box = res.Load<Mesh>("meshes/Box");
    ASSERT_NE(box, nullptr) << res.GetLastError();
    EXPECT_EQ(box->GetVertexCount(), 24);

    // Index 3 is one past the last of 3 vertices. The load fails as a whole, and the error puts
    // the field's name beside the detail about the index.
    EXPECT_EQ(res.Load("meshes/Bad"), nullptr);
    EXPECT_NE(res.GetLastError().find("field \"triangles\""), std::string::npos)
        << res.GetLastError();
    EXPECT_NE(res.GetLastError().find("triangle index 3 (entry 2) is outside the 3 vertices"),
              std::string::npos);
}

}  // namespace
}  // namespace nw::test
