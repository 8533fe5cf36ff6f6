#pragma once
// Instantiate: copies of templates and of live objects.
// Design notes:
// - A copy is built dormant, every registered field is copied through the type registry, references that
//   point inside the copied hierarchy are remapped to the copies (references to outside objects are kept),
//   and only then is the copy woken, so Awake sees a finished hierarchy. A copy under a dormant parent
//   (a template's prototype) stays dormant: no Awake or OnEnable runs in a prototype.
// - The copy's root is named "<name>(Clone)", as the game's lookups expect.
// - With a parent the copy keeps the original's local pose under it (a template: the template's own local
//   pose); without one it goes to the root of the active scene at the original's pose (a template: its
//   root pose as a world pose). The position/rotation overload then sets the world pose.
// - Components whose type is not registered cannot be copied: they are left out with a warning.

#include "engine/assets/Template.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"

namespace ks {

// A copy of the template under parent (or at the active scene's root).
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
// The same, then placed at this world position and rotation.
GameObject& Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A deep copy of a live object whose references inside the copied hierarchy point to the copies.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// A copy of the template at the root of (or under parent in) an explicit scene (tools and tests).
GameObject& InstantiateIn(Scene& scene, const Template& original, Transform* parent = nullptr);

}  // namespace ks
