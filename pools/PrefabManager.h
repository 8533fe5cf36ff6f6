#pragma once
// PrefabManager: the template registry of enemy bodies, guns, merge-item gun models and outfit models,
// an authored data asset ("managers/PrefabManager") that ZelmManagers hands out as PrefabManger().
// Design notes:
// - The tables are authored and never change in play. Every lookup is a linear scan in authored order
//   that takes the first entry with the key, so of two entries with one key the first wins.
// - Each Get makes a new instance under the given parent (null: the scene root), keeping the template's
//   own local pose; nothing is cached or reused, and the caller owns the instance.
// - A key with no entry, or an entry whose template is unset or does not load, is an error naming the
//   key, and the lookup returns none; every caller checks for none.

#include <vector>

#include "core/EnumController.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"

namespace ks {

class GameObject;
class Transform;

// One enemy body of a faction.
struct EnemyPrefab {
    EnemySpawnType enemyType = EnemySpawnType::V1;
    AssetRef<Template> enemyPrefab;
};

// The enemy bodies of one faction.
struct EnemyGroups {
    EnemySpawnGroupType type = EnemySpawnGroupType::BikerGang;
    std::vector<EnemyPrefab> enemyPrefabs;
};

// One gun model of a gun type.
struct GunModels {
    GunModelType gunModelType = GunModelType::Pistol1;
    AssetRef<Template> gunPrefab;
};

// The gun models of one gun type.
struct GunPrefabs {
    GunType gunType = GunType::Pistol;
    std::vector<GunModels> gunModels;
};

// The model shown on a mergeable weapon item, and the gun type the player uses for it.
struct MergableGunModel {
    GunModelType gunModelType = GunModelType::Pistol1;
    GunType gunType = GunType::Pistol;
    AssetRef<Template> gunPrefab;
};

// One outfit model.
struct OutfitModel {
    OutFitModelType type = OutFitModelType::Level1;
    AssetRef<Template> modelPrefab;
};

struct PrefabManager {
    std::vector<EnemyGroups> enemyGroups;
    std::vector<GunPrefabs> gunPrefabs;
    std::vector<OutfitModel> outfitModels;
    std::vector<MergableGunModel> mergableGunModels;

    // A new enemy body of the faction and type under parent; none on error.
    GameObject* GetEnemy(EnemySpawnGroupType groupType, EnemySpawnType enemyType, Transform* parent) const;
    // A new gun of the type and model under parent; none on error.
    GameObject* GetGun(GunType gunType, GunModelType modelType, Transform* parent) const;
    // A new merge-item gun model under parent; gunType receives the entry's gun type (Pistol when the
    // model has no entry). None on error.
    GameObject* GetMergableGunModel(GunModelType modelType, GunType& gunType, Transform* parent) const;
    // A new outfit model under parent; none on error.
    GameObject* GetOutfitModel(OutFitModelType outfitModelType, Transform* parent) const;
};

}  // namespace ks
