#pragma once
// A view into the scene from the entity's position along its forward (+Z), +Y up. Screen
// points are in pixels with the origin at the bottom-left and y up; a screen point's z is
// the depth in world units along the camera's forward. The field of view is vertical.

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/render/Ray.h"

namespace nw {

class Camera : public Component {
public:
    // Leaves the render world (also when destroyed without OnDisable).
    ~Camera() override;

    // The first active camera tagged "MainCamera", else the first active camera, else nullptr.
    static Camera* GetMain();
    // Every active and enabled camera, in the order they became so.
    static const std::vector<Camera*>& GetAllCameras();

    // Vertical field of view in degrees (perspective), clamped to 1..179.
    float GetFieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Distances of the near and far clipping planes along the forward.
    float GetNearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float GetFarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    // Orthographic cameras project without perspective.
    bool IsOrthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units (orthographic).
    float GetOrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Colour the view is cleared to.
    const Color& GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // Drawing order: cameras with a lower depth draw first.
    float GetDepth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // Width over height of the engine's screen.
    static float GetScreenAspect();
    // Screen position (pixels) and depth of a world point, for the engine's screen or a given
    // size. Points behind the camera get a negative depth (and mirrored x, y).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const;
    // The camera and screen frozen for projecting many points: Project gives exactly what
    // WorldToScreenPoint gives while neither the camera nor the screen changes.
    struct ScreenProjection {
        Quaternion inverseRotation;
        Vector3 position;
        Vector2 halfExtents;
        Vector2 screenSize;
        bool orthographic = false;

        Vector3 Project(const Vector3& world) const;
    };
    ScreenProjection GetScreenProjection() const;
    ScreenProjection GetScreenProjection(const Vector2& screenSize) const;
    // World point at a screen position (pixels) and depth (z, world units along forward).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen, const Vector2& screenSize) const;
    // Ray from the near plane through a screen position (pixels).
    Ray ScreenPointToRay(float x, float y) const;
    Ray ScreenPointToRay(const Vector2& screen, const Vector2& screenSize) const;

    // World to eye space in OpenGL's convention (the camera looks down -Z; scale ignored).
    Matrix4 GetViewMatrix() const;
    // Eye to clip space in OpenGL's convention (depth -1..1) for a width/height aspect.
    Matrix4 GetProjectionMatrix(float aspect) const;

    // Registers with the render world (subclasses overriding these must call them).
    void OnEnable() override;
    // Leaves the render world.
    void OnDisable() override;

private:
    friend void RegisterRenderTypes();
    // Half-extents of the view at depth 1 (perspective) or in world units (orthographic).
    Vector2 GetHalfExtents(float aspect) const;

    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    float depth_ = 0;
};

}  // namespace nw
