/*
 * Teaches the reflection registry how materials, meshes, rendering components and their enums are
 * read from level data and copied. RegisterRenderTypes does its work on the first call: core
 * types, then enums, then the two assets, then the components. Component members are registered by
 * pointer, so data lands in them without passing through setters. Material and Mesh use
 * AddCustomField instead, with one lambda per field to read it and one to copy it. Vertices and
 * triangles depend on each other, so both readers end in the same MeshDataFits check.
 */
#include "platform/render/RenderTypes.h"

#include <fmt/format.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace nw {

namespace {

// A field of T read and copied by hand, for data that is not a plain member. Read and Copy
// are lambdas without captures, so the field's static operations make them afresh.
template <class T, class Read, class Copy>
void AddCustomField(TypeInfo& info, std::string name, Read, Copy) {
    // Read{} and Copy{} below build new lambda objects and the arguments passed in are dropped, so
    // a capture would be lost; this rejects one at compile time.
    static_assert(std::is_empty_v<Read> && std::is_empty_v<Copy>);
    // Each lambda has its own type, so every call site instantiates its own table. Being static,
    // it outlives this call, which the pointer stored in f.ops needs.
    static constexpr FieldOps ops{
        nullptr,
        [](const FieldInfo&, void* obj, const DataNode& node, LoadContext& ctx) {
            Read{}(*static_cast<T*>(obj), node, ctx);
        },
        [](const FieldInfo&, void* dst, const void* src, const CloneContext&) {
            Copy{}(*static_cast<T*>(dst), *static_cast<const T*>(src));
        }};
    FieldInfo f;
    f.name = std::move(name);
    f.ops = &ops;
    info.AddField(std::move(f));
}

// An object of property names to values: {"_BaseColor": "#ff0000", ...}.
template <class V>
void ReadPropertyMap(const DataNode& node, std::map<std::string, V>& out, LoadContext& ctx) {
    // Anything but an object is reported and leaves out untouched, so a caller's loop over it sets
    // nothing.
    if (!node.IsObject()) {
        ctx.Error(
            fmt::format("expected an object of property names to values, got {}", node.Describe()));
        return;
    }
    for (const auto& [name, value] : node.GetMembers()) {
        LoadPlace place(ctx, fmt::format("property \"{}\"", name));
        // Value-initialised, so a float starts at 0 rather than indeterminate; v is stored below
        // whatever ReadValue did with it.
        V v{};
        ReadValue(value, v, ctx);
        out[name] = v;
    }
}

// Triangles from data must index the vertices; the check runs once both are read, in
// whichever order the file lists them. Data without normals gets them from the triangles.
bool MeshDataFits(const std::vector<Vector3>& verts, const std::vector<int>& tris,
                  LoadContext& ctx) {
    // Until both arrays are filled there is nothing to compare, so the first of the two fields to
    // be read gets false without an error.
    if (verts.empty() || tris.empty()) return false;
    for (std::size_t i = 0; i < tris.size(); ++i) {
        // With 4 vertices, indices 0 to 3 pass while 4 or -1 is reported; the first bad entry ends
        // the check, so one call gives at most one error.
        if (tris[i] < 0 || static_cast<std::size_t>(tris[i]) >= verts.size()) {
            ctx.Error(fmt::format("triangle index {} (entry {}) is outside the {} vertices",
                                  tris[i], i, verts.size()));
            return false;
        }
    }
    return true;
}

void RegisterMaterial() {
    TypeInfo& info = RegisterType<Material, Asset>("Material").GetInfo();
    AddCustomField<Material>(
        info, "name",
        [](Material& m, const DataNode& n, LoadContext& ctx) {
            std::string v;
            ReadValue(n, v, ctx);
            m.SetName(v);
        },
        [](Material& d, const Material& s) { d.SetName(s.GetName()); });
    AddCustomField<Material>(
        info, "shader",
        [](Material& m, const DataNode& n, LoadContext& ctx) {
            std::string v;
            ReadValue(n, v, ctx);
            m.SetShader(v);
        },
        [](Material& d, const Material& s) { d.SetShader(s.GetShader()); });
    AddCustomField<Material>(
        info, "texture",
        [](Material& m, const DataNode& n, LoadContext& ctx) {
            std::string v;
            ReadValue(n, v, ctx);
            m.SetMainTexture(v);
        },
        [](Material& d, const Material& s) { d.SetMainTexture(s.GetMainTexture()); });
    AddCustomField<Material>(
        info, "colors",
        [](Material& m, const DataNode& n, LoadContext& ctx) {
            std::map<std::string, Color> values;
            ReadPropertyMap(n, values, ctx);
            for (const auto& [k, v] : values) m.SetColor(k, v);
        },
        [](Material& d, const Material& s) { d.CopyPropertiesFrom(s); });
    // Reads like colors, with numbers for values, and copies with the very same CopyPropertiesFrom
    // call rather than one for floats alone.
    AddCustomField<Material>(
        info, "floats",
        [](Material& m, const DataNode& n, LoadContext& ctx) {
            std::map<std::string, float> values;
            ReadPropertyMap(n, values, ctx);
            for (const auto& [k, v] : values) m.SetFloat(k, v);
        },
        [](Material& d, const Material& s) { d.CopyPropertiesFrom(s); });
}

}  // namespace

void RegisterRenderTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call from a registration below would return at once.
    done = true;
    // Comes before the registrations that name Asset and Component as base types.
    RegisterCoreTypes();

    // These numbers must match the enumerators: "Capsule" in data becomes 3, which has to be
    // PrimitiveMesh::Capsule. A new shape needs an entry here as well.
    RegisterEnum<PrimitiveMesh>("PrimitiveMesh", {{"None", 0},
                                                  {"Cube", 1},
                                                  {"Sphere", 2},
                                                  {"Capsule", 3},
                                                  {"Cylinder", 4},
                                                  {"Plane", 5},
                                                  {"Cone", 6},
                                                  {"Quad", 7}});
    RegisterEnum<LightType>("LightType", {{"Directional", 0}, {"Point", 1}, {"Spot", 2}});
    RegisterEnum<ParticleShape>("ParticleShape", {{"Sphere", 0}, {"Cone", 1}});

    RegisterMaterial();

    // Mesh data goes through the setters so that bounds and versions stay right; the
    // triangles are kept unchecked until the vertices are known (lambdas share this
    // function's access to the mesh).
    TypeInfo& mesh = RegisterType<Mesh, Asset>("Mesh").GetInfo();
    AddCustomField<Mesh>(
        mesh, "name",
        [](Mesh& m, const DataNode& n, LoadContext& ctx) {
            std::string name;
            ReadValue(n, name, ctx);
            m.SetName(name);
        },
        [](Mesh& d, const Mesh& s) { d.SetName(s.GetName()); });
    // Generates the shape in a temporary mesh and copies its vertices, normals, UVs and triangles.
    // The chosen kind is not stored in the mesh, which is why the copy lambda is empty: a copied
    // mesh gets this geometry through the four array fields below.
    AddCustomField<Mesh>(
        mesh, "primitive",
        [](Mesh& m, const DataNode& n, LoadContext& ctx) {
            PrimitiveMesh kind = PrimitiveMesh::None;
            ReadField(n, kind, ctx);
            std::unique_ptr<Mesh> shape = Mesh::CreatePrimitive(kind);
            m.SetVertices(shape->GetVertices());
            m.SetNormals(shape->GetNormals());
            m.SetUV(shape->GetUV());
            m.triangles_ = shape->GetTriangles();
        },
        [](Mesh&, const Mesh&) {});
    AddCustomField<Mesh>(
        mesh, "vertices",
        [](Mesh& m, const DataNode& n, LoadContext& ctx) {
            std::vector<Vector3> v;
            ReadField(n, v, ctx);
            m.SetVertices(std::move(v));
            // When triangles came first, this is where they meet their vertices. With 4 vertices,
            // valid triangles and no normals, 0 differs from 4 and the normals are worked out; a
            // matching count is kept as given.
            if (MeshDataFits(m.vertices_, m.triangles_, ctx) &&
                m.normals_.size() != m.vertices_.size()) {
                m.RecalculateNormals();
            }
        },
        [](Mesh& d, const Mesh& s) { d.SetVertices(s.GetVertices()); });
    // Normals listed after vertices and triangles replace the calculated ones; listed earlier in a
    // matching count, they keep the calculation from running.
    AddCustomField<Mesh>(
        mesh, "normals",
        [](Mesh& m, const DataNode& n, LoadContext& ctx) {
            std::vector<Vector3> v;
            ReadField(n, v, ctx);
            m.SetNormals(std::move(v));
        },
        [](Mesh& d, const Mesh& s) { d.SetNormals(s.GetNormals()); });
    AddCustomField<Mesh>(
        mesh, "uv",
        [](Mesh& m, const DataNode& n, LoadContext& ctx) {
            std::vector<Vector2> v;
            ReadField(n, v, ctx);
            m.SetUV(std::move(v));
        },
        [](Mesh& d, const Mesh& s) { d.SetUV(s.GetUV()); });
    AddCustomField<Mesh>(
        mesh, "triangles",
        [](Mesh& m, const DataNode& n, LoadContext& ctx) {
            std::vector<int> t;
            ReadField(n, t, ctx);
            // 7 indices leave a remainder of 1, so they are reported and the mesh keeps the
            // triangles it had; an empty list passes.
            if (t.size() % 3 != 0) {
                ctx.Error(fmt::format("{} indices is not a multiple of 3", t.size()));
                return;
            }
            m.triangles_ = std::move(t);
            // The triangles are assigned to the member directly, with no setter in between, so
            // Touch is called here and again in the copy lambda.
            m.Touch();
            if (MeshDataFits(m.vertices_, m.triangles_, ctx) &&
                m.normals_.size() != m.vertices_.size()) {
                m.RecalculateNormals();
            }
        },
        [](Mesh& d, const Mesh& s) {
            d.triangles_ = s.triangles_;
            d.Touch();
        });

    RegisterType<MeshFilter, Component>("MeshFilter")
        .Field("mesh", &MeshFilter::mesh_)
        .Field("primitive", &MeshFilter::primitive_);
    // Taking a pointer to the private materials_ works because Renderer names this function as a
    // friend. The base is registered ahead of the two renderers that name it.
    RegisterType<Renderer, Component>("Renderer").Field("materials", &Renderer::materials_);
    RegisterType<MeshRenderer, Renderer>("MeshRenderer");
    // If data gives both fields, GetSharedMesh prefers sharedMesh and the primitive is only the
    // fallback.
    RegisterType<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh_)
        .Field("primitive", &SkinnedMeshRenderer::primitive_);

    RegisterType<TextMesh, Component>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("lineWidth", &TextMesh::lineWidth)
        .Op("SetText", &TextMesh::SetText)
        .Op("SetCharacterSize", &TextMesh::SetCharacterSize);

    RegisterType<Light, Component>("Light")
        .Field("lightType", &Light::type_)
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("range", &Light::range_)
        .Field("spotAngle", &Light::spotAngle_)
        .Op("SetIntensity", &Light::SetIntensity)
        .Op("SetRange", &Light::SetRange);

    RegisterType<Camera, Component>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("depth", &Camera::depth_);

    // The members are written directly, so the limit in SetDuration does not apply to loaded
    // values; Simulate applies it again, and a duration of 0.01 runs as 0.05 seconds. A coneAngle
    // outside 0 to 89 is likewise clamped at emission, and a negative emissionRate counts as 0.
    RegisterType<ParticleSystem, Component>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration_)
        .Field("loop", &ParticleSystem::loop_)
        .Field("playOnAwake", &ParticleSystem::playOnAwake_)
        .Field("startLifetime", &ParticleSystem::startLifetime_)
        .Field("startSpeed", &ParticleSystem::startSpeed_)
        .Field("startSize", &ParticleSystem::startSize_)
        .Field("startColor", &ParticleSystem::startColor_)
        .Field("emissionRate", &ParticleSystem::emissionRate_)
        .Field("burstCount", &ParticleSystem::burstCount_)
        .Field("maxParticles", &ParticleSystem::maxParticles_)
        .Field("shape", &ParticleSystem::shape_)
        .Field("shapeRadius", &ParticleSystem::shapeRadius_)
        .Field("coneAngle", &ParticleSystem::coneAngle_)
        .Field("gravityModifier", &ParticleSystem::gravityModifier_)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear);
}

}  // namespace nw
