#pragma once
// Internal: hierarchy copies, template-instance marks and the builders behind AssetDatabase (no JSON).
// Design notes:
// - A mark remembers that an object is the root of an instance of a template; the writer uses it to
//   write the instance back as {"template": ...} with its overrides. Copies carry the marks of what they
//   copy. Marks belong to the object's scene (see Presence.h).

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ks::detail {

void MarkInstance(const GameObject& object, const std::string& templatePath);
// The template path of an instance root, or null.
const std::string* InstanceMark(const GameObject& object);

// True when values of this type may hold object references (references, records, lists of them).
bool MayHoldRefs(const ValueType& type);
// Sets every object reference inside the registered fields of owner (a component or record of type) to
// what map returns for its current target (targets that are none are left alone).
using RefMapper = std::function<Object*(Object* target)>;
void RemapRefs(const TypeInfo& type, void* owner, const RefMapper& map);

// A dormant copy of source under parent in scene: fields copied, references inside the copy remapped.
GameObject& CopyHierarchy(const GameObject& source, Scene& scene, Transform* parent);

// The template prototypes' scene (never woken).
Scene& PrototypeScene();

enum class TemplateLookup { Ok, Missing, Cycle, Broken };
// The template for a nested instance, telling apart a missing file, a cycle and a broken file.
Template* TemplateForInstance(const std::string& path, TemplateLookup& result, AssetError& nested);

// Builds a template's root into the prototype scene; null with the error on failure (nothing left behind).
GameObject* BuildTemplateText(std::string_view text, const std::string& file, AssetError& error);
// Builds a scene file's roots into scene, waking them in order when asked.
bool BuildSceneText(Scene& scene, std::string_view text, const std::string& file, bool wake,
                    AssetError& error);

}  // namespace ks::detail
