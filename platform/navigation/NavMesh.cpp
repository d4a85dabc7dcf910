/*
 * Puts mesh queries in front of a backend made by the navigation mesh library. Bake and FromData
 * load the library, ask its function table for a backend and wrap the result; the other public
 * methods forward to it, and only SetSearchExtents adds a check. A NavMesh is built only around a
 * non-null backend, so the queries use backend_ without testing it.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/base/Log.h"
#include "platform/navigation/NavMeshBackend.h"
#include "platform/navigation/NavMeshLibrary.h"

namespace nw {

using navmesh_detail::FormatVector;

namespace {

std::unique_ptr<NavMesh> Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return nullptr;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<NavMeshBackend> backend) : backend_(std::move(backend)) {}
// Defined here because deleting the backend needs the complete NavMeshBackend type, which the
// header only declares.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshBuildInput& input,
                                       const NavMeshSettings& settings, std::string* error) {
    // The loader needs a real string while error may be null, so its message goes through Fail.
    // The bake call receives the caller's pointer as it is, null included.
    std::string loadError;
    const NavMeshLibraryApi* api = navmesh_library::Load(loadError);
    if (!api) return Fail(error, loadError);
    std::unique_ptr<NavMeshBackend> backend = api->bake(input, settings, error);
    // The constructor is private, so std::make_unique cannot be used. Without a backend the caller
    // gets nullptr.
    return backend ? std::unique_ptr<NavMesh>(new NavMesh(std::move(backend))) : nullptr;
}

std::unique_ptr<NavMesh> NavMesh::FromData(const std::vector<unsigned char>& data,
                                           const NavMeshSettings& settings, std::string* error) {
    std::string loadError;
    const NavMeshLibraryApi* api = navmesh_library::Load(loadError);
    if (!api) return Fail(error, loadError);
    std::unique_ptr<NavMeshBackend> backend = api->fromData(data, settings, error);
    return backend ? std::unique_ptr<NavMesh>(new NavMesh(std::move(backend))) : nullptr;
}

std::vector<unsigned char> NavMesh::GetData() const {
    return backend_->GetData();
}

std::optional<NavPath> NavMesh::FindPath(const Vector3& start, const Vector3& end) const {
    return backend_->FindPath(start, end);
}

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) const {
    return backend_->SamplePosition(point, maxDistance);
}

std::optional<Vector3> NavMesh::SamplePositionNear(const Vector3& point, float maxDistance,
                                                   std::uint64_t& polygon) const {
    return backend_->SamplePositionNear(point, maxDistance, polygon);
}

std::optional<NavRaycastResult> NavMesh::Raycast(const Vector3& start, const Vector3& end) const {
    return backend_->Raycast(start, end);
}

Vector3 NavMesh::GetSearchExtents() const {
    return backend_->GetSearchExtents();
}

void NavMesh::SetSearchExtents(const Vector3& halfExtents) {
    // One bad component rejects the whole vector: (2, 0, 2) changes nothing. The finite test is
    // needed because infinity would pass the comparisons with zero.
    if (IsFinite(halfExtents) && halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) {
        backend_->SetSearchExtents(halfExtents);
        return;
    }
    Log::Warning("NavMesh: search extents must be positive numbers, got " +
                 FormatVector(halfExtents) + "; kept " + FormatVector(GetSearchExtents()));
}

const NavMeshSettings& NavMesh::GetSettings() const {
    return backend_->GetSettings();
}

int NavMesh::GetPolygonCount() const {
    return backend_->GetPolygonCount();
}

int NavMesh::GetTileCount() const {
    return backend_->GetTileCount();
}

std::vector<Vector3> NavMesh::GetPolygonEdges() const {
    return backend_->GetPolygonEdges();
}

Vector3 NavMesh::GetBoundsMin() const {
    return backend_->GetBoundsMin();
}

Vector3 NavMesh::GetBoundsMax() const {
    return backend_->GetBoundsMax();
}

}  // namespace nw
