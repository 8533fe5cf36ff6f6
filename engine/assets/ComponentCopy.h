#pragma once
// ComponentCopy: copies every registered field of one component to another of the same type.
// Design notes:
// - This is the copy behind the game's CopyComponent and the authoring tools (the ragdoll copy moves
//   joints, bodies and colliders from one model to another of the same bone names).
// - References into the source model follow to the same place in the target model: the object at the
//   same path of names, its transform, or its component of the same exact type and index. When the
//   target model has no such object or component the reference is left empty, with a warning, never
//   pointing back into the source model.
// - References to anything outside the source model are kept as they are, as a copy tool's user expects
//   (a shared target, a scene object).
// - The models are found by walking up from both components' objects while their names agree: the
//   first pair of ancestors whose names differ, or whose parents are shared or missing, are the roots.
//   Spine of Source/Hips/Spine copied to Target/Hips/Spine has the roots Source and Target.
// - The enabled flag is not copied.

#include "engine/scene/GameObject.h"

namespace ks {

// Copies the fields of `from` into `to`; false (and nothing copied) when the types differ or are not
// registered.
bool CopyComponentFields(const Component& from, Component& to);
// The same with the two models given.
bool CopyComponentFields(const Component& from, Component& to, const GameObject& sourceRoot,
                         const GameObject& targetRoot);

}  // namespace ks
