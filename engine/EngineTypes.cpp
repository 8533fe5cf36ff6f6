#include "engine/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/CameraTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace ks {

// Each module registers its own types; this is the one place that knows every module.
void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterAssetTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterCameraTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterUiTypes(registry);
    RegisterRenderTypes(registry);
}

}  // namespace ks
