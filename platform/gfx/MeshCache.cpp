#include "platform/gfx/MeshCache.h"

#include "platform/render/Mesh.h"

namespace nw {

namespace {

// A copy unused this many frames is dropped; short enough to free destroyed meshes soon,
// long enough that a renderer hidden for a moment does not cause a new upload.
constexpr std::uint64_t kUnusedFrames = 120;

}  // namespace

const GpuMesh& MeshCache::Get(const Mesh& mesh, std::uint64_t frame) {
    auto [it, added] = entries_.try_emplace(mesh.GetInstanceId());
    Entry& entry = it->second;
    if (added || entry.version != mesh.GetVersion()) {
        if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
        entry.gpu->Upload(mesh, vertexScratch_, normalScratch_);
        entry.version = mesh.GetVersion();
    }
    entry.lastUsed = frame;
    return *entry.gpu;
}

void MeshCache::Collect(std::uint64_t frame) {
    std::erase_if(entries_, [frame](const auto& item) {
        return frame - item.second.lastUsed > kUnusedFrames;
    });
}

}  // namespace nw
