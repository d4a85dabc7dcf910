#pragma once
// Base of the components that draw a mesh with a list of materials (one per sub-mesh
// slot). Slots hold shared materials (assets) until GetMaterial/GetMaterials is used: that
// replaces each slot it touches by an instance owned by this renderer, so that colour
// changes reach this renderer alone. Level data: "materials": [{"asset": "..."}, ...].

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace nw {

class Mesh;

class Renderer : public Component {
public:
    // Leaves the render world (also when destroyed without OnDisable).
    ~Renderer() override;

    // The mesh drawn, or nullptr.
    virtual Mesh* GetMesh() const = 0;
    // World-space box of the mesh (an empty box at the entity's position without one).
    Bounds GetBounds() const;

    // Number of material slots.
    int GetMaterialCount() const { return static_cast<int>(materials_.size()); }
    // Material in slot 0 as it is (shared or instance), or nullptr.
    Material* GetSharedMaterial() const;
    // Every slot as it is.
    std::vector<Material*> GetSharedMaterials() const;
    // Puts m in slot 0 (adding a slot when there is none).
    void SetSharedMaterial(Material* m);
    // Replaces the whole slot list.
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // Puts m in slot index as it is; an index outside the slots is logged and ignored.
    void SetMaterial(int index, Material* m);

    // This renderer's own instance of slot 0, made on first use; nullptr when empty.
    Material* GetMaterial() { return materials_.empty() ? nullptr : GetMaterial(0); }
    // Instance of slot index; logs and returns nullptr for an index outside the slots.
    Material* GetMaterial(int index);
    // Instances of every slot.
    std::vector<Material*> GetMaterials();
    // True when m is an instance owned by this renderer.
    bool IsInstance(const Material* m) const;

    // Registers with the render world (subclasses overriding these must call them).
    void OnEnable() override;
    // Leaves the render world.
    void OnDisable() override;

private:
    friend void RegisterRenderTypes();

    std::vector<Ref<Material>> materials_;
    std::vector<std::unique_ptr<Material>> instances_;
    // The last world box and what it was worked out from: asked again for an unmoved mesh
    // (a level's floor, every physics step), it is not transformed again.
    struct BoundsMemo {
        bool valid = false;
        Matrix4 world{1.0f};
        Bounds local;
        Bounds result;
    };
    mutable BoundsMemo boundsMemo_;
};

}  // namespace nw
