#include "pools/PrefabManager.h"

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"

namespace ks {

namespace {

template <class E>
std::string Key(E value) {
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

// The first element whose key field equals key, or null.
template <class T, class K>
const T* First(const std::vector<T>& items, K T::*field, K key) {
    for (const T& item : items)
        if (item.*field == key) return &item;
    return nullptr;
}

GameObject* Missing(const std::string& what) {
    Log::Error("PrefabManager: no template for " + what);
    return nullptr;
}

// A new instance of the template under parent; none after an error naming the key. The key's words are
// put together only for the error, so that a lookup made in a fight builds no text.
template <class What>
GameObject* Make(const AssetRef<Template>& ref, const What& what, Transform* parent) {
    const Template* tmpl = ref.Get();
    if (!tmpl) {
        Log::Error(
            "PrefabManager: the template of " + what() +
            (ref.IsEmpty() ? std::string(" is not set") : " (\"" + ref.Path() + "\") could not be loaded"));
        return nullptr;
    }
    return &Instantiate(*tmpl, parent);
}

}  // namespace

GameObject* PrefabManager::GetEnemy(EnemySpawnGroupType groupType, EnemySpawnType enemyType,
                                    Transform* parent) const {
    const auto what = [&] { return "enemy " + Key(groupType) + " " + Key(enemyType); };
    const EnemyGroups* group = First(enemyGroups, &EnemyGroups::type, groupType);
    if (!group) return Missing(what());
    const EnemyPrefab* entry = First(group->enemyPrefabs, &EnemyPrefab::enemyType, enemyType);
    if (!entry) return Missing(what());
    return Make(entry->enemyPrefab, what, parent);
}

GameObject* PrefabManager::GetGun(GunType gunType, GunModelType modelType, Transform* parent) const {
    const auto what = [&] { return "gun " + Key(gunType) + " " + Key(modelType); };
    const GunPrefabs* guns = First(gunPrefabs, &GunPrefabs::gunType, gunType);
    if (!guns) return Missing(what());
    const GunModels* entry = First(guns->gunModels, &GunModels::gunModelType, modelType);
    if (!entry) return Missing(what());
    return Make(entry->gunPrefab, what, parent);
}

GameObject* PrefabManager::GetMergableGunModel(GunModelType modelType, GunType& gunType,
                                               Transform* parent) const {
    const auto what = [&] { return "mergeable gun model " + Key(modelType); };
    const MergableGunModel* entry = First(mergableGunModels, &MergableGunModel::gunModelType, modelType);
    // The all-zero record of a failed search: its gun type is the first one.
    gunType = entry ? entry->gunType : GunType::Pistol;
    if (!entry) return Missing(what());
    return Make(entry->gunPrefab, what, parent);
}

GameObject* PrefabManager::GetOutfitModel(OutFitModelType outfitModelType, Transform* parent) const {
    const auto what = [&] { return "outfit model " + Key(outfitModelType); };
    const OutfitModel* entry = First(outfitModels, &OutfitModel::type, outfitModelType);
    if (!entry) return Missing(what());
    return Make(entry->modelPrefab, what, parent);
}

}  // namespace ks
