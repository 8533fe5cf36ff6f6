#pragma once
// Registration of the UI, input, camera and animation types with the type registry.

namespace ks {
class TypeRegistry;
// Registers Camera, Animator and its AnimatorController data asset, Canvas, RectTransform, Image, Text,
// Button and PointerDownHandler with their records and enumerations (idempotent).
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace ks
