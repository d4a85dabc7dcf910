/*
 * Turns the render world's renderers into an opaque and a translucent list of draw items and draws
 * both with one shader program. Initialize has to succeed before the first Draw, as it builds the
 * program and looks up its uniform locations. Each Draw runs Collect, which goes through AddDraws
 * (per renderer: mesh, matrix, sorting depths, lights) and AddDraw (per material: colours, flags,
 * choice of list), then sets the frame's shared state and hands each list to DrawItems. The items
 * point into the mesh cache, so its Collect runs only after both lists are drawn.
 */
#include "platform/gfx/WorldPass.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Entity.h"
#include "platform/gfx/FanExtent.h"
#include "platform/gfx/GlFunctions.h"
#include "platform/gfx/GpuMesh.h"
#include "platform/gfx/SceneLighting.h"
#include "platform/gfx/ViewSetup.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace nw {

namespace {

// The local position goes through untransformed because the soft fan fade is measured around the
// mesh's own origin. The normal keeps whatever length the matrix gives it; the fragment stage
// normalizes it.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vLocalPosition;
void main() {
    vLocalPosition = aPosition;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// The light arrays have 8 entries, one for each bit of a draw item's light mask. Unlit surfaces
// return early, so emission and grid show on lit ones only. Falloff is squared: at half a light's
// range a quarter of its colour is left. A spotCosine of -1.5 or less means no cone, as no real
// cosine gets that low; a cone of 0.8 fades in from 0.8 and is full at 0.85, a quarter of the way
// to 1.
const char* const kFragmentSource = R"(#version 330 core
const int kMaxLights = 8;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vLocalPosition;
uniform vec4 uColor;
uniform vec3 uSoftEdge;
uniform vec3 uEmission;
uniform vec4 uGrid;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPositionRange[kMaxLights];
uniform vec4 uLightColorSpot[kMaxLights];
uniform vec3 uLightDirection[kMaxLights];
out vec4 fragColor;
void main() {
    float alpha = uColor.a;
    if (uSoftEdge.x > 0.0) {
        // A flat fan around its local origin (a vision cone): its rim and both sides fade
        // out. uSoftEdge: the fading share, the fan's reach and its half opening (radians).
        vec2 p = vLocalPosition.xz;
        float reach = length(p) / uSoftEdge.y;
        float side = abs(atan(p.x, p.y)) / uSoftEdge.z;
        alpha *= 1.0 - smoothstep(1.0 - uSoftEdge.x, 1.0, reach);
        alpha *= 1.0 - smoothstep(1.0 - uSoftEdge.x, 1.0, side);
    }
    if (uLit == 0) {
        fragColor = vec4(uColor.rgb, alpha);
        return;
    }
    // Open meshes are seen from both sides: light the side that faces the camera.
    vec3 n = length(vNormal) > 1e-6 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient + uSunColor * max(dot(n, uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPositionRange[i].xyz - vWorldPosition;
        float range = uLightPositionRange[i].w;
        // Most of the surface lies beyond a light's range: skip the rest of its sum there.
        if (dot(toLight, toLight) >= range * range) continue;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 1e-4);
        float falloff = clamp(1.0 - distance / range, 0.0, 1.0);
        falloff *= falloff;
        float spotCosine = uLightColorSpot[i].w;
        if (spotCosine > -1.5) {
            float along = dot(-l, uLightDirection[i]);
            falloff *= smoothstep(spotCosine, mix(spotCosine, 1.0, 0.25), along);
        }
        light += uLightColorSpot[i].rgb * falloff * max(dot(n, l), 0.0);
    }
    vec3 base = uColor.rgb;
    if (uGrid.a > 0.0) {
        // Tiles of one world unit, every fourth line stronger, so the floor shows its scale.
        vec2 p = vWorldPosition.xz;
        vec2 w = max(fwidth(p), vec2(1e-4));
        vec2 d1 = abs(fract(p - 0.5) - 0.5) / w;
        vec2 d4 = abs(fract(p * 0.25 - 0.5) - 0.5) * 4.0 / w;
        float fine = 1.0 - clamp(min(d1.x, d1.y) - 0.5, 0.0, 1.0);
        float bold = 1.0 - clamp(min(d4.x, d4.y) - 1.0, 0.0, 1.0);
        base = mix(base, uGrid.rgb, uGrid.a * max(fine * 0.55, bold));
    }
    fragColor = vec4(base * light + uEmission, alpha);
}
)";

// Colours for renderers without a material, so the player and the guards stay apart from
// the walls and floor even when their data names no material.
Color FallbackColor(const Entity& entity) {
    // Starts at the entity itself and climbs, so a mesh on an untagged child takes the colour of
    // its nearest tagged ancestor.
    for (const Entity* e = &entity; e != nullptr; e = e->GetParent()) {
        if (e->CompareTag("Player")) return Color{0.25f, 0.6f, 0.95f, 1};
        if (e->CompareTag("Enemy")) return Color{0.9f, 0.32f, 0.22f, 1};
    }
    return Color{0.85f, 0.85f, 0.85f, 1};
}

// Matches any shader name that contains either spelling; other capitalizations count as lit.
bool IsUnlit(const Material& material) {
    const std::string& shader = material.GetShader();
    return shader.find("Unlit") != std::string::npos || shader.find("unlit") != std::string::npos;
}

}  // namespace

bool WorldPass::Initialize(std::string& error) {
    if (!program_.Build("world", kVertexSource, kFragmentSource, error)) return false;
    // Locations belong to the linked program, so they are looked up only after Build succeeds and
    // again whenever it is rebuilt.
    uViewProjection_ = program_.GetUniform("uViewProjection");
    uModel_ = program_.GetUniform("uModel");
    uNormalMatrix_ = program_.GetUniform("uNormalMatrix");
    uColor_ = program_.GetUniform("uColor");
    uEmission_ = program_.GetUniform("uEmission");
    uGrid_ = program_.GetUniform("uGrid");
    uSoftEdge_ = program_.GetUniform("uSoftEdge");
    uLit_ = program_.GetUniform("uLit");
    uAmbient_ = program_.GetUniform("uAmbient");
    uSunDirection_ = program_.GetUniform("uSunDirection");
    uSunColor_ = program_.GetUniform("uSunColor");
    uLightCount_ = program_.GetUniform("uLightCount");
    uLightPositionRange_ = program_.GetUniform("uLightPositionRange");
    uLightColorSpot_ = program_.GetUniform("uLightColorSpot");
    uLightDirection_ = program_.GetUniform("uLightDirection");

    // Emptied first so that a repeated Initialize does not list a primitive twice.
    sharedPrimitives_.clear();
    for (PrimitiveMesh kind : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                               PrimitiveMesh::Cylinder, PrimitiveMesh::Cone}) {
        // Planes and quads are single-sided sheets; everything else here is closed.
        const Mesh* mesh = Mesh::GetSharedPrimitive(kind);
        if (mesh != nullptr) sharedPrimitives_.push_back(mesh);
    }
    return true;
}

// Compares addresses, not shapes: a separate mesh with a cube's geometry is not found here and is
// drawn without culling.
bool WorldPass::IsSharedPrimitive(const Mesh* mesh) const {
    return std::find(sharedPrimitives_.begin(), sharedPrimitives_.end(), mesh) !=
           sharedPrimitives_.end();
}

void WorldPass::Collect(const ViewSetup& view, const SceneLighting& lighting, std::uint64_t frame) {
    opaque_.clear();
    translucent_.clear();
    for (Renderer* renderer : RenderWorld::Get().GetRenderers()) {
        AddDraws(*renderer, view, lighting, frame);
    }
    // Opaque geometry front to back, so that the depth test rejects hidden pixels before they
    // are shaded (the software renderer's cost is in shading). Ordered by the far end of each
    // box, the floor under everything comes last. Equal keys (the slots of one renderer) keep
    // their order.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.farDepth < b.farDepth; });
    // Far to near, because blending needs what lies behind to be in the framebuffer already. The
    // sort is stable, so the slots of one renderer, which share a depth, still layer in slot
    // order.
    std::stable_sort(translucent_.begin(), translucent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// Tests the point of the box nearest to each light. A light inside the box is its own nearest
// point, at distance 0. With a box ending at x = 2 and a light straight out at x = 5 with range 3,
// the squared distance 9 is not below 9, so the bit stays clear, just as the shader skips a
// fragment at exactly the range. Bits are light indices, so the mask has room for indices 0 to 7.
std::uint8_t WorldPass::GetLightsReaching(const Bounds& box, const SceneLighting& lighting) {
    std::uint8_t mask = 0;
    for (int i = 0; i < lighting.localLightCount; ++i) {
        const SceneLighting::LocalLight& l = lighting.localLights[i];
        // A light adds nothing at its range or beyond, so a box wholly outside it is unlit.
        const Vector3 nearest = glm::clamp(l.position, box.GetMin(), box.GetMax());
        const Vector3 d = nearest - l.position;
        if (glm::dot(d, d) < l.range * l.range) mask |= static_cast<std::uint8_t>(1u << i);
    }
    return mask;
}

void WorldPass::AddDraws(Renderer& renderer, const ViewSetup& view, const SceneLighting& lighting,
                         std::uint64_t frame) {
    const Mesh* mesh = renderer.GetMesh();
    // Leaves before the cache is asked, so a renderer with nothing to draw takes no entry there.
    if (mesh == nullptr || mesh->GetTriangleCount() == 0) return;
    const Entity& entity = renderer.GetEntity();
    DrawItem base;
    // The items keep this address until they are drawn, so an entry must stay in place while later
    // renderers add theirs.
    base.mesh = &meshCache_.Get(*mesh, frame);
    base.model = entity.GetTransform().GetLocalToWorld();
    base.cull = IsSharedPrimitive(mesh);
    const Bounds box = renderer.GetBounds();
    // Signed distance along the looking direction, negative behind the camera. It serves only for
    // sorting; nothing is left out because of it.
    base.depth = glm::dot(box.center - view.position, view.forward);
    // The absolute axis projects the box's half size onto the view direction. With forward (0.6,
    // 0, 0.8) and extents (1, 1, 1) the far end lies 1.4 beyond the centre.
    base.farDepth = base.depth + glm::dot(box.extents, glm::abs(view.forward));
    base.lights = GetLightsReaching(box, lighting);

    const int slots = renderer.GetMaterialCount();
    // A count of 0 comes here too, so a renderer without slots still gets one AddDraw call.
    if (slots <= 1) {
        // The common case reads slot 0 directly, without building a list of the slots.
        AddDraw(base, renderer.GetSharedMaterial(), *mesh, entity);
        return;
    }
    // Every slot draws the whole (single sub-mesh) mesh, later slots over earlier ones.
    for (const Material* material : renderer.GetSharedMaterials()) {
        AddDraw(base, material, *mesh, entity);
    }
}

// Completes a copy of base, so nothing from one slot's material carries over to the next slot.
void WorldPass::AddDraw(const DrawItem& base, const Material* material, const Mesh& mesh,
                        const Entity& entity) {
    DrawItem item = base;
    if (material == nullptr) {
        // Without a material the item keeps its defaults: lit, no emission, no grid and a hard
        // edge.
        item.color = FallbackColor(entity);
    } else {
        item.color = material->HasProperty("_BaseColor") ? material->GetColor("_BaseColor")
                                                         : Color{1, 1, 1, 1};
        item.emission = material->GetColor("_EmissionColor");
        // A "_GridColor" draws world-unit tiles over the surface (floors).
        if (material->HasProperty("_GridColor")) item.grid = material->GetColor("_GridColor");
        // "_SoftEdge": the share of a fan's reach and opening over which it fades out.
        const float softEdge = material->GetFloat("_SoftEdge");
        // The mesh is measured only when the material asks for a soft edge.
        const FanExtent fan = softEdge > 0.0f ? FanExtent::Measure(mesh) : FanExtent{};
        // The shader divides by both values, so a mesh without a measurable fan keeps its hard
        // edge.
        if (fan.reach > 0.0f && fan.halfAngle > 0.0f) {
            // At a share of 0.25 the fade starts at 75% of the reach and of the half opening. The
            // cap at 1 starts it no earlier than the origin and the centre line.
            item.softEdge = Vector3(std::min(softEdge, 1.0f), fan.reach, fan.halfAngle);
        }
        item.lit = !IsUnlit(*material);
    }
    // The shader never reads local lights for unlit items. A common mask of 0 lets DrawItems skip
    // uploads between them and lit items that no light reaches.
    if (!item.lit) item.lights = 0;
    if (item.color.a <= 0.0f) return;
    // A soft fan blends even when its colour has alpha 1, because the shader lowers alpha towards
    // its edges.
    const bool blends = item.color.a < 0.999f || item.softEdge.x > 0.0f;
    (blends ? translucent_ : opaque_).push_back(item);
}

// Uniform calls write to the program in use, so Draw calls Use first. These values hold for both
// lists.
void WorldPass::SetLighting(const SceneLighting& lighting) const {
    Gl().Uniform3fv(uAmbient_, 1, glm::value_ptr(lighting.ambient));
    Gl().Uniform3fv(uSunDirection_, 1, glm::value_ptr(lighting.sunDirection));
    Gl().Uniform3fv(uSunColor_, 1, glm::value_ptr(lighting.sunColor));
}

// Packs the chosen lights without gaps, since the shader loops from 0 to the count. For mask 5
// (bits 0 and 2), lights 0 and 2 land in entries 0 and 1 and the count is 2.
void WorldPass::SetLocalLights(const SceneLighting& lighting, std::uint8_t mask) const {
    float positionRange[SceneLighting::kMaxLocalLights * 4];
    float colorSpot[SceneLighting::kMaxLocalLights * 4];
    float direction[SceneLighting::kMaxLocalLights * 3];
    int count = 0;
    for (int i = 0; i < lighting.localLightCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        const SceneLighting::LocalLight& l = lighting.localLights[i];
        positionRange[count * 4 + 0] = l.position.x;
        positionRange[count * 4 + 1] = l.position.y;
        positionRange[count * 4 + 2] = l.position.z;
        positionRange[count * 4 + 3] = l.range;
        colorSpot[count * 4 + 0] = l.color.x;
        colorSpot[count * 4 + 1] = l.color.y;
        colorSpot[count * 4 + 2] = l.color.z;
        colorSpot[count * 4 + 3] = l.spotCosine;
        direction[count * 3 + 0] = l.direction.x;
        direction[count * 3 + 1] = l.direction.y;
        direction[count * 3 + 2] = l.direction.z;
        ++count;
    }
    Gl().Uniform1i(uLightCount_, count);
    // The arrays may keep older values here, as a count of 0 stops the shader from reading them.
    if (count == 0) return;
    Gl().Uniform4fv(uLightPositionRange_, count, positionRange);
    Gl().Uniform4fv(uLightColorSpot_, count, colorSpot);
    Gl().Uniform3fv(uLightDirection_, count, direction);
}

// Remembers the bound mesh, culling and light mask so that only changes reach GL. The memory
// starts anew with each call, so the lists make no assumption about each other's leftovers.
void WorldPass::DrawItems(const std::vector<DrawItem>& items, const SceneLighting& lighting) const {
    const GpuMesh* bound = nullptr;
    bool culling = false;
    // Each draw adds up only the local lights that reach it; most reach none.
    int lights = -1;
    // Brings GL in line with the initial value of culling; the comparison below relies on the two
    // agreeing.
    Gl().Disable(GL_CULL_FACE);
    for (const DrawItem& item : items) {
        if (item.mesh != bound) {
            item.mesh->Bind();
            bound = item.mesh;
        }
        if (item.cull != culling) {
            if (item.cull) {
                Gl().Enable(GL_CULL_FACE);
            } else {
                Gl().Disable(GL_CULL_FACE);
            }
            culling = item.cull;
        }
        // A mask is 0 to 255, so the starting -1 differs from all of them and the first item
        // always uploads. Otherwise a first item with mask 0 would be lit by the previous list's
        // lights.
        if (item.lights != lights) {
            SetLocalLights(lighting, item.lights);
            lights = item.lights;
        }
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        // Scaling x by 2 halves a normal's x part, where the model matrix would double it and tilt
        // the normal the wrong way.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
        Gl().UniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        Gl().UniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        Gl().Uniform4f(uColor_, item.color.r, item.color.g, item.color.b, item.color.a);
        Gl().Uniform3f(uEmission_, item.emission.r, item.emission.g, item.emission.b);
        Gl().Uniform4f(uGrid_, item.grid.r, item.grid.g, item.grid.b, item.grid.a);
        Gl().Uniform3f(uSoftEdge_, item.softEdge.x, item.softEdge.y, item.softEdge.z);
        Gl().Uniform1i(uLit_, item.lit ? 1 : 0);
        item.mesh->Draw();
    }
    Gl().Disable(GL_CULL_FACE);
}

void WorldPass::Draw(const ViewSetup& view, const SceneLighting& lighting, std::uint64_t frame) {
    Collect(view, lighting, frame);
    // Has to come before the first uniform is set, as those calls act on the current program.
    program_.Use();
    Gl().UniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    SetLighting(lighting);

    // The engine's front faces wind clockwise as seen on screen.
    Gl().FrontFace(GL_CW);
    Gl().CullFace(GL_BACK);
    Gl().Enable(GL_DEPTH_TEST);
    // Equality has to pass: the later slots of a renderer draw the same triangles at the same
    // depth and would vanish under GL_LESS.
    Gl().DepthFunc(GL_LEQUAL);
    Gl().DepthMask(GL_TRUE);
    Gl().Disable(GL_BLEND);
    DrawItems(opaque_, lighting);

    Gl().Enable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so that coverage adds up. Alpha 0.5 over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1; with GL_SRC_ALPHA it would drop to 0.75.
    Gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent surfaces are still hidden by opaque ones but write no depth, so they cannot cut
    // each other out where they overlap.
    Gl().DepthMask(GL_FALSE);
    DrawItems(translucent_, lighting);
    // Depth clears obey this mask too, so leaving it off would make the next clear of the depth
    // buffer do nothing.
    Gl().DepthMask(GL_TRUE);
    Gl().BindVertexArray(0);

    // Runs on frames divisible by 60, frame 0 included. The lists still hold their pointers
    // afterwards, but the next Draw empties them before reading any.
    if (frame % 60 == 0) meshCache_.Collect(frame);
}

}  // namespace nw
