/*
 * Keeps the material slots, the owned material instances and the cached world box that
 * mesh-drawing components share. Enabling, disabling and destruction keep the render world's list
 * in step. The shared getters and setters work on the slots as they stand, while GetMaterial swaps
 * a slot's material for an instance held in instances_, and replacing the slot later does not free
 * that instance.
 */
#include "platform/render/Renderer.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"

namespace nw {

Renderer::~Renderer() {
    RenderWorld::Get().Remove(*this);
}

void Renderer::OnEnable() {
    RenderWorld::Get().Add(*this);
}

void Renderer::OnDisable() {
    RenderWorld::Get().Remove(*this);
}

Bounds Renderer::GetBounds() const {
    const Transform& t = GetTransform();
    Mesh* mesh = GetMesh();
    if (!mesh) return Bounds{t.GetPosition(), Vector3(0.0f)};
    // The world matrix and the local box together are the memo's key: moving the entity or using a
    // mesh with another box changes one of them and forces a new transform. The case without a
    // mesh has returned above, leaving the memo untouched.
    const Matrix4& world = t.GetLocalToWorld();
    const Bounds& local = mesh->GetBounds();
    BoundsMemo& m = boundsMemo_;
    // Compared bit for bit, so the answer is exactly what transforming again would give.
    if (!m.valid || !SameBits(m.world, world) || !SameBits(m.local, local)) {
        m.valid = true;
        m.world = world;
        m.local = local;
        m.result = local.Transformed(world);
    }
    return m.result;
}

Material* Renderer::GetSharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0].Get();
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (const Ref<Material>& m : materials_) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterial(Material* m) {
    if (materials_.empty()) {
        materials_.emplace_back(m);
    } else {
        materials_[0] = m;
    }
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    materials_.assign(materials.begin(), materials.end());
}

void Renderer::SetMaterial(int index, Material* m) {
    if (index < 0 || index >= GetMaterialCount()) {
        Log::Error(fmt::format("{} on \"{}\": material slot {} is outside its {} slots",
                               GetTypeName(), GetEntity().GetPath(), index, GetMaterialCount()),
                   this);
        return;
    }
    materials_[index] = m;
}

bool Renderer::IsInstance(const Material* m) const {
    if (!m) return false;
    for (const auto& own : instances_) {
        if (own.get() == m) return true;
    }
    return false;
}

Material* Renderer::GetMaterial(int index) {
    if (index < 0 || index >= GetMaterialCount()) {
        Log::Error(fmt::format("{} on \"{}\": material slot {} is outside its {} slots",
                               GetTypeName(), GetEntity().GetPath(), index, GetMaterialCount()),
                   this);
        return nullptr;
    }
    Material* current = materials_[index].Get();
    // An empty slot stays nullptr, and a slot already holding an instance of this renderer gives
    // that same one back, so repeated calls make no further copies.
    if (!current || IsInstance(current)) return current;
    // Instances stay owned until the renderer goes, even when a slot is later replaced,
    // because callers may still hold them.
    instances_.push_back(current->CreateInstance());
    // The vector owns pointers, so its growth does not move the materials and addresses handed out
    // earlier stay valid.
    materials_[index] = instances_.back().get();
    return instances_.back().get();
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (int i = 0; i < GetMaterialCount(); ++i) out.push_back(GetMaterial(i));
    return out;
}

}  // namespace nw
