#pragma once
// ObjectManager: holds the orthographic camera that renders the merge grid (set in the scene); the drag
// controller reaches it through Instance().

#include "core/MonoSingleton.h"
#include "engine/camera/Camera.h"

namespace ks {

class ObjectManager final : public MonoSingleton<ObjectManager> {
public:
    Ref<Camera> orthoCamera;

    // The merge screen's camera, or null when unset or destroyed.
    Camera* OrthoCamera() const { return orthoCamera.Get(); }
    void SetOrthoCamera(Camera* camera) { orthoCamera.Reset(camera); }
};

}  // namespace ks
