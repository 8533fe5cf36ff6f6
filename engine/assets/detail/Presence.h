#pragma once
// Internal: authoring metadata. Which keys a file spelled out, so that writing it back reproduces them
// even where they hold their default value ("orthographicSize": 5 stays in the file), the authored form
// of values that have several spellings (rotations, override keys), and which objects are template
// instance roots.
// Design notes:
// - Each record has an owner that dies with what it describes: a scene's records belong to that scene
//   (a SceneAuthoring service; templates: the prototype scene), a data asset's to its cache entry.
//   Records of a scene are keyed by instance id, which is never reused, so a record cannot attach to a
//   later object; records of objects destroyed before their scene are dropped as the table grows.
// - Presence is recorded only for what authoring and checking read back: templates, data assets and
//   scenes built without waking. A live scene keeps only its instance marks, so its dump shows values,
//   not the file's spelling.
// - Keys are paths inside their owner: "health", "loots[1].weight" for components and data assets,
//   "active", "rotation" for objects. Copies never inherit presence; they carry their instance marks.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"

namespace ks::detail {

struct Presence {
    std::unordered_set<std::string> keys;
    // Quaternion fields written as Euler angles, by path: kept while the value is still that rotation.
    std::unordered_map<std::string, Vector3> eulers;
    std::string overrideKey;  // a component of a template instance's root: the key its override used
    bool hasEuler = false;    // an object: the rotation as written
    Vector3 euler;
};

// The authoring metadata of one scene's objects and components.
class SceneAuthoring final : public SceneService {
public:
    explicit SceneAuthoring(Scene&) {}

    void Mark(const GameObject& root, std::string templatePath);
    const std::string* MarkOf(const GameObject& object) const;
    // The presence record of an object or component of this scene (made on first use).
    Presence& Record(const Object& object);
    const Presence* Find(const Object& object) const;

private:
    template <class V>
    struct Entry {
        Ref<Object> owner;
        V value;
    };
    template <class V>
    static V& Slot(std::unordered_map<int, Entry<V>>& table, size_t& pruneAt, const Object& object);

    std::unordered_map<int, Entry<std::string>> marks_;
    std::unordered_map<int, Entry<Presence>> presence_;
    size_t marksPruneAt_ = 256;
    size_t presencePruneAt_ = 256;
};

// The records of an object or component, in its own scene (null when nothing was recorded).
Presence& RecordPresence(const GameObject& object);
Presence& RecordPresence(const Component& component);
const Presence* PresenceOf(const GameObject& object);
const Presence* PresenceOf(const Component& component);

// Reads a data asset file as ReadDataAssetText does and fills `presence` with what it spelled out.
bool ReadDataAsset(std::string_view text, const std::string& file, const TypeInfo* expected,
                   std::shared_ptr<void>& out, const TypeInfo*& type, Presence& presence, AssetError& error);
// Writes a data asset against its spelling (null: none).
std::string WriteDataAsset(const void* data, const TypeInfo& type, const Presence* presence);
// The spelling kept by the cache entry that holds this very value (null for any other value).
const Presence* CachedDataPresence(const void* data);

}  // namespace ks::detail
