#pragma once
// Camera: a view of the scene onto the screen (perspective or orthographic).
// Design notes:
// - The camera looks down its transform's forward axis (+z), y up; scale is ignored.
// - Screen points are pixels of the screen in engine/camera/Screen.h, x right, y up, (0, 0) bottom-left.
//   The camera covers the whole screen; there are no viewport rectangles.
// - A world point's screen z is its depth: the distance in front of the camera along its forward axis.
// - Nothing is cached: every query reads the transform and the screen size, so a moved camera or a
//   resized screen is seen at once.
// - Cameras list themselves in the scene's ComponentList<Camera>, so finding the main camera or every
//   camera reads that list, not the whole scene.

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace ks {

class Scene;

class Camera : public Component {
public:
    // The tag that marks the main camera.
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    // Half the height of the view in metres (orthographic).
    float orthographicSize = 5.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Cameras with a greater depth draw later, on top, and get the pointer first.
    float depth = 0.f;
    // Layers this camera renders; colliders are picked only through a camera that renders their layer.
    LayerMask cullingMask = Layers::kEverything;

    // The first enabled camera tagged "MainCamera" on an active object of the active scene, or nullptr.
    static Camera* Main();
    // The same in a given scene.
    static Camera* Main(const Scene& scene);

    // Width over height of the screen.
    float Aspect() const;
    // True when this camera renders objects of the given layer.
    bool Renders(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    // The ray from the near plane through a screen point (pixels); its direction is unit length.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const {
        return ScreenPointToRay(Vector2(screenPoint.x, screenPoint.y));
    }
    // A world point in screen pixels; z is its depth in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // The world point at screen pixel (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    // View matrix: world to camera space (for a renderer).
    Matrix4x4 WorldToCameraMatrix() const;
    // Projection matrix: camera space to clip space (for a renderer).
    Matrix4x4 ProjectionMatrix() const;

protected:
    void Attached() override;

private:
    // Camera-space direction (z = 1) or offset (orthographic, z = 0) of a screen point.
    Vector3 ScreenToCameraPlane(const Vector2& screenPoint) const;
};

}  // namespace ks
