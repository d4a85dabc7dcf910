#pragma once
// What both vision cones share (the game's ZFieldOfView and the kit's): each frame the cone
// sweeps a fan of horizontal rays from its entity across fov degrees and distance units,
// reports entities of the detectable layers coming into and going out of sight, and rebuilds
// the cone's fan mesh in the MeshFilter of its entity (which it requires), cut short where
// walls block the rays. A disabled cone does not sweep: it raises nothing and keeps its last
// mesh and sight list. Subclasses differ only in the events they raise.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/utilities/FieldOfViewSweep.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace nw {

class Entity;

class FieldOfViewBase : public Component {
public:
    // Layers that stop sight and cut the drawn cone.
    std::uint32_t blocksVision = 0;
    // Layers of the entities that can be seen.
    std::uint32_t detectables = 0;
    // Full opening angle in degrees.
    float fov = 90;
    // Sight range and length of the drawn cone in world units (guards write it directly).
    float distance = 10;
    // Angular steps (at least 1); rays + 1 rays are cast.
    int rays = 20;

    // Sets fov to value degrees and the step between rays to value / rays.
    void SetFOV(int value);
    // Sets the sight range.
    void SetDistance(float value);

    // blocksVision | detectables as combined before the first frame (0 until then); later
    // changes of the two masks do not reach it.
    std::uint32_t GetAllDetectableLayers() const { return allDetectableLayers; }
    // Degrees between neighbouring rays (0 until the first frame).
    float GetAngleStep() const { return angleStep; }
    // The cone mesh, owned by this component; nullptr until set up.
    Mesh* GetFovMesh() const { return fovMesh.get(); }
    // The entities in sight after the last sweep, in the order it first met them.
    const std::vector<Ref<Entity>>& GetObjectsInSight() const { return objectsInSight; }

    // Sets up the step, the mesh (handed to the entity's MeshFilter) and the combined mask; a
    // missing MeshFilter or fewer than 1 ray is an error and the cone then sees nothing.
    void Start() override;
    // The sweep.
    void Update() override;

protected:
    // Raise the subclass's events for an entity coming into or going out of sight.
    virtual void RaiseSightEnter(Entity& entity) = 0;
    virtual void RaiseSightExit(Entity& entity) = 0;
    // Type name for messages ("ZFieldOfView").
    virtual const char* GetConeName() const = 0;

private:
    std::uint32_t allDetectableLayers = 0;
    float angleStep = 0;
    std::unique_ptr<Mesh> fovMesh;
    std::vector<Ref<Entity>> objectsInSight;
    FieldOfViewSweep sweep_;
    bool setUp_ = false;
};

}  // namespace nw
