// Path, nearest-point and ray queries on a baked navigation mesh.
#include "platform/navmesh/DetourNavMesh.h"

#include <Recast.h>

#include <cmath>
#include <vector>

namespace nw {

using namespace navmesh_detail;

// Snaps both ends to the mesh, finds a corridor of polygons between them, then pulls a straight
// path of corners through that corridor. Nothing is returned when either end has no polygon within
// the search extents.
std::optional<NavPath> DetourNavMesh::FindPath(const Vector3& start, const Vector3& end) const {
    if (!IsFinite(start) || !IsFinite(end)) return std::nullopt;
    Vector3 startOnMesh{}, endOnMesh{};
    dtPolyRef startRef = impl_->FindNearest(start, impl_->extents, &startOnMesh);
    dtPolyRef endRef = impl_->FindNearest(end, impl_->extents, &endOnMesh);
    if (startRef == 0 || endRef == 0) return std::nullopt;

    float startPos[3], endPos[3];
    ToRecast(startOnMesh, startPos);
    ToRecast(endOnMesh, endPos);
    // A corridor that does not fit is cut short. Its last polygon then differs from endRef, which
    // marks the path as partial below.
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    dtStatus status = impl_->query->findPath(startRef, endRef, startPos, endPos, &impl_->filter,
                                             polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return std::nullopt;

    NavPath path;
    // Detour's partial result ends the corridor at the polygon nearest the goal; the path
    // then ends at the point of that polygon nearest the goal.
    path.isPartial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    if (path.isPartial) {
        float closest[3];
        if (dtStatusFailed(
                impl_->query->closestPointOnPoly(polys[polyCount - 1], endPos, closest, nullptr))) {
            return std::nullopt;
        }
        // The straight path must end inside the last polygon of the corridor, so the goal is moved
        // there before the corners are computed.
        rcVcopy(endPos, closest);
    }

    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    status =
        impl_->query->findStraightPath(startPos, endPos, polys.data(), polyCount, corners.data(),
                                       nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return std::nullopt;
    // With more than kMaxCorners corners the path stops early, so it counts as partial even if the
    // corridor reached the goal.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) path.isPartial = true;
    path.corners.reserve(cornerCount);
    // Corners are packed as three floats each: corner 2 starts at float 6.
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromRecast(&corners[i * 3]));
    return path;
}

// Searches a box and then trims it to a sphere. With maxDistance 1, a mesh point offset by 0.9 in
// both x and z lies inside the box but about 1.27 away, and is rejected.
std::optional<Vector3> DetourNavMesh::SamplePosition(const Vector3& point,
                                                     float maxDistance) const {
    if (!IsFinite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f) {
        return std::nullopt;
    }
    Vector3 nearest;
    if (impl_->FindNearest(point, Vector3(maxDistance), &nearest) == 0) return std::nullopt;
    if (glm::distance(nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

// Like SamplePosition, but polygon carries the result of one call into the next, so that a slowly
// moving point can often skip the search. Pass 0 when there is no earlier polygon. Input that
// fails the first check leaves it unchanged.
std::optional<Vector3> DetourNavMesh::SamplePositionNear(const Vector3& point, float maxDistance,
                                                         std::uint64_t& polygon) const {
    if (!IsFinite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f) {
        return std::nullopt;
    }
    const auto ref = static_cast<dtPolyRef>(polygon);
    // The reference comes from the caller and may be out of date, so Detour has to confirm it
    // before it is used.
    if (ref != 0 && impl_->query->isValidPolyRef(ref, &impl_->filter)) {
        // Over its polygon and within the climb height, the nearest search would settle on
        // this height too: it prefers the polygon under a point over any other.
        float pos[3];
        ToRecast(point, pos);
        float height = 0;
        if (dtStatusSucceed(impl_->query->getPolyHeight(ref, pos, &height)) &&
            std::abs(height - pos[1]) <= impl_->settings.maxClimb) {
            // Only the height changes, so the distance is the height difference. With maxClimb
            // 0.4, a point at 1.0 over a surface at 1.3 passes the climb test, and is returned if
            // maxDistance is at least 0.3.
            Vector3 onMesh = point;
            onMesh.y = height;
            if (glm::distance(onMesh, point) <= maxDistance) return onMesh;
        }
    }
    Vector3 nearest;
    const dtPolyRef found = impl_->FindNearest(point, Vector3(maxDistance), &nearest);
    // Stored before the distance test: a call may return nothing and still leave a polygon for the
    // next one, while a search without a hit resets it to 0.
    polygon = found;
    if (found == 0) return std::nullopt;
    if (glm::distance(nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

// Only the start is snapped to the mesh. The end just gives direction and length, and may lie off
// the mesh.
std::optional<NavRaycastResult> DetourNavMesh::Raycast(const Vector3& start,
                                                       const Vector3& end) const {
    if (!IsFinite(start) || !IsFinite(end)) return std::nullopt;
    Vector3 startOnMesh;
    dtPolyRef startRef = impl_->FindNearest(start, impl_->extents, &startOnMesh);
    if (startRef == 0) return std::nullopt;

    float startPos[3], endPos[3];
    ToRecast(startOnMesh, startPos);
    ToRecast(end, endPos);
    std::vector<dtPolyRef> visited(kMaxPathPolys);
    dtRaycastHit hit{};
    hit.path = visited.data();
    hit.maxPath = kMaxPathPolys;
    if (dtStatusFailed(
            impl_->query->raycast(startRef, startPos, endPos, &impl_->filter, 0, &hit))) {
        return std::nullopt;
    }

    NavRaycastResult result;
    // Detour leaves t at a huge value when the ray reaches its end without meeting a wall, so it
    // is replaced by 1 before use. From x = 2 towards x = 10, a hit at t = 0.25 puts the position
    // at x = 4.
    result.isBlocked = hit.t <= 1.0f;
    float t = result.isBlocked ? hit.t : 1.0f;
    Vector3 position = startOnMesh + (end - startOnMesh) * t;
    // The ray runs in the horizontal plane; take the height from the last polygon crossed.
    if (hit.pathCount > 0) {
        float pos[3], height = 0.0f;
        ToRecast(position, pos);
        // If the lookup fails, the height interpolated between start and end stays.
        if (dtStatusSucceed(
                impl_->query->getPolyHeight(visited[hit.pathCount - 1], pos, &height))) {
            position.y = height;
        }
    }
    result.position = position;
    if (result.isBlocked) result.normal = FromRecast(hit.hitNormal);
    Vector3 walked = position - startOnMesh;
    // Height is left out, in keeping with the ray: 3 along x and 4 along z give 5, whatever the
    // climb.
    result.distance = std::sqrt(walked.x * walked.x + walked.z * walked.z);
    return result;
}

Vector3 DetourNavMesh::GetSearchExtents() const {
    return impl_->extents;
}

void DetourNavMesh::SetSearchExtents(const Vector3& halfExtents) {
    // Affects FindPath and Raycast; the two sampling methods build their box from maxDistance
    // instead.
    impl_->extents = halfExtents;
}

const NavMeshSettings& DetourNavMesh::GetSettings() const {
    return impl_->settings;
}
int DetourNavMesh::GetPolygonCount() const {
    return impl_->polygonCount;
}
int DetourNavMesh::GetTileCount() const {
    return impl_->tileCount;
}
Vector3 DetourNavMesh::GetBoundsMin() const {
    return impl_->boundsMin;
}
Vector3 DetourNavMesh::GetBoundsMax() const {
    return impl_->boundsMax;
}

// Returns a flat list in which each two consecutive points form one edge.
std::vector<Vector3> DetourNavMesh::GetPolygonEdges() const {
    std::vector<Vector3> edges;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons as well, but have no outline to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int i = 0; i < poly.vertCount; ++i) {
                // A shared edge is written by the polygon of the lower index only.
                const unsigned short neighbour = poly.neis[i];
                // neis holds the neighbour's index plus one, 0 for an open edge, or a DT_EXT_LINK
                // mark for an edge on the tile's border. If polygons 3 and 5 share an edge, 3 sees
                // 6 and writes it, while 5 sees 4 and skips it. Border edges are written from both
                // tiles.
                if ((neighbour & DT_EXT_LINK) == 0 && neighbour != 0 && neighbour - 1 < p) {
                    continue;
                }
                // Wraps round, so that the last vertex joins the first.
                const int j = (i + 1) % poly.vertCount;
                edges.push_back(FromRecast(&tile->verts[poly.verts[i] * 3]));
                edges.push_back(FromRecast(&tile->verts[poly.verts[j] * 3]));
            }
        }
    }
    return edges;
}

}  // namespace nw
