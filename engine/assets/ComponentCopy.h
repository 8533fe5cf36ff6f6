#pragma once
// ComponentCopy: copies every registered field of one component to another of the same type.
// References are copied as they are (they keep pointing at the same targets); the enabled flag is not
// copied. This is the copy behind the game's CopyComponent and the authoring tools.

#include "engine/scene/Component.h"

namespace ks {

// Copies the fields of `from` into `to`; false (and nothing copied) when the types differ or are not
// registered.
bool CopyComponentFields(const Component& from, Component& to);

}  // namespace ks
