/*
 * Maps between screen pixels, camera space and the world for a perspective or orthographic view.
 * Rays and screen-to-world points both start from ScreenToCameraPlane and are then turned and
 * moved by the transform; WorldToScreenPoint runs the same steps backwards. A camera joins the
 * scene's list when attached, and Main picks from that list.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace ks {
namespace {

// Keeps a depth away from zero so that projecting a point in the camera's plane stays finite.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    // The sign is kept, so a point just behind the plane stays behind it; exactly 0 counts as in
    // front.
    return z < 0.f ? -kMin : kMin;
}

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !engine->ActiveScene()) return nullptr;
    return Main(*engine->ActiveScene());
}

Camera* Camera::Main(const Scene& scene) {
    const auto tagged = [](const Camera& c) { return c.gameObject().CompareTag(kMainCameraTag); };
    const std::vector<Camera*>& found = ComponentList<Camera>::Enabled(scene, tagged);
    return found.empty() ? nullptr : found.front();
}

void Camera::Attached() {
    ComponentList<Camera>::Join(*this);
}

float Camera::Aspect() const {
    return Screen::Aspect();
}

Vector3 Camera::ScreenToCameraPlane(const Vector2& screenPoint) const {
    // Pixel 0 maps to -1 and the full width to +1, so points off the screen fall outside that
    // range.
    const float ndcX = 2.f * screenPoint.x / static_cast<float>(Screen::Width()) - 1.f;
    const float ndcY = 2.f * screenPoint.y / static_cast<float>(Screen::Height()) - 1.f;
    if (orthographic) return {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, 0.f};
    const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // At z = 1 the view's half height is tan(fov / 2). With 60 degrees on a 1080 x 1920 screen,
    // the top edge is y = 0.577 and the right edge x = 0.577 * 0.5625 = 0.325.
    return {ndcX * halfHeight * Aspect(), ndcY * halfHeight, 1.f};
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    const Transform& t = transform();
    const Quaternion rotation = t.Rotation();
    const Vector3 onPlane = ScreenToCameraPlane(screenPoint);
    if (orthographic) {
        const Vector3 origin = t.Position() + rotation * Vector3(onPlane.x, onPlane.y, nearClipPlane);
        return Ray(origin, rotation * Vector3::Forward());
    }
    const Vector3 direction = rotation * onPlane;
    // The direction still has camera-space z = 1 here, so scaling it by nearClipPlane lands
    // exactly on the near plane, also towards the corners.
    return Ray(t.Position() + direction * nearClipPlane, direction);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Transform& t = transform();
    const Vector3 v = Quaternion::Inverse(t.Rotation()) * (worldPoint - t.Position());
    float ndcX;
    float ndcY;
    if (orthographic) {
        ndcX = v.x / (orthographicSize * Aspect());
        ndcY = v.y / orthographicSize;
    } else {
        const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        const float z = SafeDepth(v.z);
        // A negative depth mirrors x and y, so callers must check the returned z, which is the
        // unclamped depth, before using the pixels.
        ndcX = v.x / (z * halfHeight * Aspect());
        ndcY = v.y / (z * halfHeight);
    }
    return {(ndcX + 1.f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndcY + 1.f) * 0.5f * static_cast<float>(Screen::Height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const Transform& t = transform();
    const Vector3 onPlane = ScreenToCameraPlane(Vector2(screenPoint.x, screenPoint.y));
    const Vector3 local =
        orthographic ? Vector3(onPlane.x, onPlane.y, screenPoint.z) : onPlane * screenPoint.z;
    return t.Position() + t.Rotation() * local;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::WorldToCameraFromPose(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    const float halfWidth = orthographicSize * Aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                            farClipPlane);
}

}  // namespace ks
