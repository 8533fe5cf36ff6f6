#pragma once
// AssetWriter: hierarchies and data assets back to text in the asset format.
// Design notes: the canonical form, which write(load(x)) reproduces for canonical files x:
// - 4-space indentation; arrays of scalars (vectors, colours, lists of numbers or names) on one line when
//   they fit in 100 columns; {"ref": ...} and {"asset": ...} on one line; everything else one key a line.
// - Objects: "name" always, then "active", "layer" (by name when named), "tag", "position", "rotation"
//   (local Euler degrees, each in [0, 360), rounded to 1e-4), "scale", "components", "children", each
//   only when it differs from its default (true, 0, "Untagged", zero, identity, one, empty).
// - Components: "type", then "enabled" when false, then the fields that differ from a default-constructed
//   component, in declaration order. Records in fields and lists follow the same rule against their own
//   defaults. Enumerations are written by name; floats in their shortest form that reads back to the
//   same bits; quaternion fields exactly as [x, y, z, w]; layer masks as a list of layer names (an
//   integer when the mask holds a layer without a name).
// - A template instance whose hierarchy still matches its template is written as
//   {"template", changed root keys, "override": {"<Type>": {changed fields}}} (the concrete type name);
//   one that has changed below its root is written out in full as a plain object.
// - References are {"ref": "path/of/names"} relative to the file's root (a scene: from a root's name), or
//   null; a reference to an object outside the written hierarchy is written as null. A name shared by
//   earlier siblings gets their count ("Pool/Bullet(Clone)#3"), and '\', '/' and '#' in names are
//   escaped with '\' (see detail/ObjectPath.h), so every path reads back to the object it was written for.
// - Data assets: {"type": "<Type>", "fields": {...}} with the same field rule.
// - What a loaded file spelled out is kept even where it holds the default: a key given explicitly, an
//   Euler angle outside [0, 360) or Euler angles for a quaternion field (while the rotation is unchanged),
//   an override keyed by a base type. So any file that uses names for enumerations and float values a
//   float can hold writes back to the same content (key order and number spelling aside). Live scenes
//   keep no spelling: their dump is canonical.

#include <string>

#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ks::AssetWriter {

// A scene file: the list of the scene's root objects (also the live scene dump).
std::string WriteScene(const Scene& scene);
// A template file: one hierarchy with its root.
std::string WriteHierarchy(const GameObject& root);
// A template's prototype as its file.
inline std::string WriteTemplate(const Template& tmpl) {
    return WriteHierarchy(tmpl.Root());
}
// A data asset file.
std::string WriteData(const void* data, const TypeInfo& type);
template <class T>
std::string WriteDataAsset(const T& data) {
    const TypeInfo* info = TypeRegistry::Instance().Find<T>();
    return info ? WriteData(&data, *info) : std::string();
}

}  // namespace ks::AssetWriter
