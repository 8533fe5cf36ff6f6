/*
 * Ties each serialisable-looking camera setting to a text name and a member pointer, so that the
 * registry can reach it by name; a new field needs its own entry here.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"

namespace ks {

void RegisterCameraTypes(TypeRegistry& r) {
    r.Component<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace ks
