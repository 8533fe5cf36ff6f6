#pragma once
// Registration of the camera component with the type registry (called once per program by
// RegisterEngineTypes; repeating it is harmless).

namespace ks {

class TypeRegistry;

// Registers Camera.
void RegisterCameraTypes(TypeRegistry& registry);

}  // namespace ks
