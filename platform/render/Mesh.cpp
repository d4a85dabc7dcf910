#include "platform/render/Mesh.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/base/Log.h"

namespace nw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;     // around the Y axis for round shapes
constexpr int kSphereRings = 16;  // pole to pole; even, so that there is an equator ring
constexpr int kCapRings = 8;      // pole to equator of each capsule half

// Accumulates vertices and triangles; drops triangles without area (pole and apex fans).
struct MeshBuilder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int Add(const Vector3& p, const Vector3& n, const Vector2& t) {
        vertices.push_back(p);
        normals.push_back(Normalized(n));
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(n, n) < 1e-12f) return;
        triangles.insert(triangles.end(), {a, b, c});
    }
};

// One ring of a surface of revolution: height, radius, and the normal's radial and
// vertical parts; v is the texture row.
struct Ring {
    float y, radius, normalRadial, normalUp, v;
};

// Rings from top to bottom, each with kSegments + 1 vertices (the seam is doubled for
// texture coordinates). Angle 0 points along +Z and grows toward +X.
void AddLathe(MeshBuilder& b, const std::vector<Ring>& rings) {
    int first = static_cast<int>(b.vertices.size());
    for (const Ring& r : rings) {
        for (int j = 0; j <= kSegments; ++j) {
            float u = static_cast<float>(j) / kSegments;
            float a = u * 2.0f * kPi;
            Vector3 radial(std::sin(a), 0.0f, std::cos(a));
            b.Add(radial * r.radius + Vector3(0, r.y, 0),
                  radial * r.normalRadial + Vector3(0, r.normalUp, 0), Vector2(u, r.v));
        }
    }
    const int row = kSegments + 1;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < kSegments; ++j) {
            int v00 = first + static_cast<int>(i) * row + j, v01 = v00 + 1;
            int v10 = v00 + row, v11 = v10 + 1;
            b.Triangle(v00, v10, v01);
            b.Triangle(v01, v10, v11);
        }
    }
}

// A flat round cap at height y facing up or down.
void AddDisc(MeshBuilder& b, float y, float radius, bool up) {
    Vector3 n(0, up ? 1.0f : -1.0f, 0);
    int center = b.Add(Vector3(0, y, 0), n, Vector2(0.5f, 0.5f));
    for (int j = 0; j <= kSegments; ++j) {
        float a = static_cast<float>(j) / kSegments * 2.0f * kPi;
        b.Add(Vector3(std::sin(a) * radius, y, std::cos(a) * radius), n,
              Vector2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)));
    }
    for (int j = 0; j < kSegments; ++j) {
        int a = center + 1 + j, c = a + 1;
        if (up) {
            b.Triangle(center, a, c);
        } else {
            b.Triangle(center, c, a);
        }
    }
}

void BuildCube(MeshBuilder& b) {
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Vector3& n : normals) {
        // With u = n x v the corners below run clockwise seen from outside.
        Vector3 v = std::abs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Vector3 u = glm::cross(n, v);
        Vector3 c = n * 0.5f;
        int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, Vector2(0, 0));
        int i1 = b.Add(c - u * 0.5f + v * 0.5f, n, Vector2(0, 1));
        int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, Vector2(1, 1));
        int i3 = b.Add(c + u * 0.5f - v * 0.5f, n, Vector2(1, 0));
        b.Triangle(i0, i1, i2);
        b.Triangle(i0, i2, i3);
    }
}

void BuildSphere(MeshBuilder& b) {
    std::vector<Ring> rings;
    for (int i = 0; i <= kSphereRings; ++i) {
        float phi = kPi * i / kSphereRings;
        rings.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::sin(phi), std::cos(phi),
                         1.0f - static_cast<float>(i) / kSphereRings});
    }
    AddLathe(b, rings);
}

void BuildCapsule(MeshBuilder& b) {
    // Two half spheres 1 unit apart; the band between their equators is the cylinder part.
    std::vector<Ring> rings;
    for (int half = 0; half < 2; ++half) {
        float offset = half == 0 ? 0.5f : -0.5f;
        for (int k = 0; k <= kCapRings; ++k) {
            float phi = kPi * 0.5f * (half + static_cast<float>(k) / kCapRings);
            float y = offset + 0.5f * std::cos(phi);
            rings.push_back({y, 0.5f * std::sin(phi), std::sin(phi), std::cos(phi), (y + 1) / 2});
        }
    }
    AddLathe(b, rings);
}

void BuildCylinder(MeshBuilder& b) {
    AddLathe(b, {{1.0f, 0.5f, 1.0f, 0.0f, 1.0f}, {-1.0f, 0.5f, 1.0f, 0.0f, 0.0f}});
    AddDisc(b, 1.0f, 0.5f, true);
    AddDisc(b, -1.0f, 0.5f, false);
}

void BuildCone(MeshBuilder& b) {
    // The side leans in by 0.5 over a height of 1, so its normal is radial + 0.5 up.
    AddLathe(b, {{0.5f, 0.0f, 1.0f, 0.5f, 1.0f}, {-0.5f, 0.5f, 1.0f, 0.5f, 0.0f}});
    AddDisc(b, -0.5f, 0.5f, false);
}

void BuildPlane(MeshBuilder& b) {
    const int cells = 10;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            b.Add(Vector3(-5.0f + i, 0, -5.0f + j), Vector3(0, 1, 0),
                  Vector2(static_cast<float>(i) / cells, static_cast<float>(j) / cells));
        }
    }
    auto at = [&](int i, int j) { return i * (cells + 1) + j; };
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            b.Triangle(at(i, j), at(i, j + 1), at(i + 1, j));
            b.Triangle(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
        }
    }
}

void BuildQuad(MeshBuilder& b) {
    Vector3 n(0, 0, -1);
    b.Add(Vector3(-0.5f, -0.5f, 0), n, Vector2(0, 0));
    b.Add(Vector3(0.5f, -0.5f, 0), n, Vector2(1, 0));
    b.Add(Vector3(-0.5f, 0.5f, 0), n, Vector2(0, 1));
    b.Add(Vector3(0.5f, 0.5f, 0), n, Vector2(1, 1));
    b.Triangle(0, 2, 1);
    b.Triangle(2, 3, 1);
}

const char* PrimitiveName(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::None:
            return "None";
        case PrimitiveMesh::Cube:
            return "Cube";
        case PrimitiveMesh::Sphere:
            return "Sphere";
        case PrimitiveMesh::Capsule:
            return "Capsule";
        case PrimitiveMesh::Cylinder:
            return "Cylinder";
        case PrimitiveMesh::Plane:
            return "Plane";
        case PrimitiveMesh::Cone:
            return "Cone";
        case PrimitiveMesh::Quad:
            return "Quad";
    }
    return "?";
}

}  // namespace

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveMesh kind) {
    MeshBuilder b;
    switch (kind) {
        case PrimitiveMesh::None:
            break;
        case PrimitiveMesh::Cube:
            BuildCube(b);
            break;
        case PrimitiveMesh::Sphere:
            BuildSphere(b);
            break;
        case PrimitiveMesh::Capsule:
            BuildCapsule(b);
            break;
        case PrimitiveMesh::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveMesh::Plane:
            BuildPlane(b);
            break;
        case PrimitiveMesh::Cone:
            BuildCone(b);
            break;
        case PrimitiveMesh::Quad:
            BuildQuad(b);
            break;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(PrimitiveName(kind));
    mesh->SetVertices(std::move(b.vertices));
    mesh->SetNormals(std::move(b.normals));
    mesh->SetUV(std::move(b.uv));
    mesh->SetTriangles(std::move(b.triangles));
    return mesh;
}

Mesh* Mesh::GetSharedPrimitive(PrimitiveMesh kind) {
    static std::array<std::unique_ptr<Mesh>, 8> shared;
    auto index = static_cast<std::size_t>(kind);
    if (kind == PrimitiveMesh::None || index >= shared.size()) return nullptr;
    if (!shared[index]) shared[index] = CreatePrimitive(kind);
    return shared[index].get();
}

std::string Mesh::GetName() const {
    if (!name_.empty()) return name_;
    const std::string& path = GetPath();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SwapVertices(std::vector<Vector3>& vertices) {
    vertices_.swap(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error(fmt::format("Mesh \"{}\": {} triangle indices is not a multiple of 3", GetName(),
                               triangles.size()),
                   this);
        return false;
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= GetVertexCount()) {
            Log::Error(fmt::format("Mesh \"{}\": triangle index {} (entry {}) is outside the {} "
                                   "vertices",
                                   GetName(), triangles[i], i, GetVertexCount()),
                       this);
            return false;
        }
    }
    triangles_ = std::move(triangles);
    Touch();
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size(), Vector3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (Vector3& n : sum) n = Normalized(n);
    normals_ = std::move(sum);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // glm::min and glm::max component by component, in plain locals so that the loop keeps its
    // six running values in registers (meshes rewritten every frame, as the vision fans, are
    // bounded here each time).
    float loX = vertices_[0].x, loY = vertices_[0].y, loZ = vertices_[0].z;
    float hiX = loX, hiY = loY, hiZ = loZ;
    for (const Vector3& v : vertices_) {
        loX = v.x < loX ? v.x : loX;
        loY = v.y < loY ? v.y : loY;
        loZ = v.z < loZ ? v.z : loZ;
        hiX = hiX < v.x ? v.x : hiX;
        hiY = hiY < v.y ? v.y : hiY;
        hiZ = hiZ < v.z ? v.z : hiZ;
    }
    const Vector3 lo(loX, loY, loZ);
    const Vector3 hi(hiX, hiY, hiZ);
    bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace nw
