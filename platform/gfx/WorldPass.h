#pragma once
// Draws the render world's mesh renderers: opaque first, then translucent back to front.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/gfx/MeshCache.h"
#include "platform/gfx/ShaderProgram.h"

namespace nw {

struct Bounds;
class Entity;
class GpuMesh;
class Material;
class Mesh;
class Renderer;
struct SceneLighting;
struct ViewSetup;

// The 3D meshes of a frame, lit by the scene's lights (or unlit for "Unlit" materials).
class WorldPass {
public:
    // Compiles the mesh shader and notes the shared primitives; needs a current context.
    bool Initialize(std::string& error);
    // Draws every active renderer as seen through view, into the bound framebuffer (depth
    // test on; colour and depth already cleared). frame numbers the drawing frame.
    void Draw(const ViewSetup& view, const SceneLighting& lighting, std::uint64_t frame);

private:
    struct DrawItem {
        const GpuMesh* mesh = nullptr;
        Matrix4 model{1.0f};
        Color color;
        Color emission{0, 0, 0, 0};
        // Tile lines over the surface: colour and strength (alpha 0 draws none).
        Color grid{0, 0, 0, 0};
        // A soft fan's fading share (0: a hard edge), reach and half opening in radians.
        Vector3 softEdge{0.0f};
        bool lit = true;
        // Shared primitives are closed and wound consistently, so their back faces can go.
        bool cull = false;
        // Distance of the box's centre along the view direction, for sorting translucent draws.
        float depth = 0;
        // Distance of the box's far end along the view direction, for sorting opaque draws.
        float farDepth = 0;
        // The local lights (bits by index) whose range reaches the box.
        std::uint8_t lights = 0;
    };

    void Collect(const ViewSetup& view, const SceneLighting& lighting, std::uint64_t frame);
    void AddDraws(Renderer& renderer, const ViewSetup& view, const SceneLighting& lighting,
                  std::uint64_t frame);
    // The local lights (bits by index) whose range reaches box.
    static std::uint8_t GetLightsReaching(const Bounds& box, const SceneLighting& lighting);
    void AddDraw(const DrawItem& base, const Material* material, const Mesh& mesh,
                 const Entity& entity);
    // Ambient and sun, shared by every draw.
    void SetLighting(const SceneLighting& lighting) const;
    // The local lights of mask, packed to the front of the shader's arrays.
    void SetLocalLights(const SceneLighting& lighting, std::uint8_t mask) const;
    void DrawItems(const std::vector<DrawItem>& items, const SceneLighting& lighting) const;
    bool IsSharedPrimitive(const Mesh* mesh) const;

    ShaderProgram program_;
    int uViewProjection_ = -1;
    int uModel_ = -1;
    int uNormalMatrix_ = -1;
    int uColor_ = -1;
    int uEmission_ = -1;
    int uGrid_ = -1;
    int uSoftEdge_ = -1;
    int uLit_ = -1;
    int uAmbient_ = -1;
    int uSunDirection_ = -1;
    int uSunColor_ = -1;
    int uLightCount_ = -1;
    int uLightPositionRange_ = -1;
    int uLightColorSpot_ = -1;
    int uLightDirection_ = -1;

    MeshCache meshCache_;
    std::vector<const Mesh*> sharedPrimitives_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> translucent_;
};

}  // namespace nw
