#pragma once
// Registration of the UI widget types with the type registry (called once per program by
// RegisterEngineTypes; repeating it is harmless).

namespace ks {
class TypeRegistry;
// Registers Canvas, RectTransform, Graphic (abstract), Image, Text, Button and PointerDownHandler with
// their records and enumerations.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace ks
