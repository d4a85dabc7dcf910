/*
 * Tracks enabled text labels in one process-wide list of Refs, from which GetActiveTextMeshes
 * picks those still active.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>

#include "platform/core/Ref.h"

namespace nw {

namespace {
std::vector<Ref<TextMesh>>& Registry() {
    static std::vector<Ref<TextMesh>> labels;
    return labels;
}
}  // namespace

std::vector<TextMesh*> TextMesh::GetActiveTextMeshes() {
    std::vector<TextMesh*> out;
    for (const Ref<TextMesh>& t : Registry()) {
        if (t && t->IsActiveAndEnabled()) out.push_back(t.Get());
    }
    return out;
}

void TextMesh::OnEnable() {
    auto& reg = Registry();
    // Drops Refs that have become empty, so dead entries do not pile up as labels come and go.
    std::erase_if(reg, [](const Ref<TextMesh>& t) { return !t; });
    reg.push_back(Ref<TextMesh>(this));
}

void TextMesh::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<TextMesh>& t) { return !t || t.Get() == this; });
}

}  // namespace nw
