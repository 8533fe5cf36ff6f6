/*
 * Gives the hub's static slots their storage and names, and empties them together on request. Each
 * slot is built with a string equal to its member name. The slots here are constructed top to
 * bottom, but the language fixes no order against statics in other source files, so an initialiser
 * elsewhere must not rely on them.
 */
#include "core/ActionManager.h"

namespace ks {

// Defined in one place, in table order: construction order is the registry's order.
HubQuery<GameObject*(PoolType, Vector3, Transform*)> ActionManager::GetItemFromPool{"GetItemFromPool"};
HubEvent<GameObject*, PoolType> ActionManager::ReturnItemToPool{"ReturnItemToPool"};
HubQuery<GameObject*(ParticleType, Vector3, Transform*)> ActionManager::GetParticle{"GetParticle"};
HubEvent<GameObject*, ParticleType, float> ActionManager::ReturnParticleToPool{"ReturnParticleToPool"};
HubEvent<UpgradeType> ActionManager::UpgradePlayer{"UpgradePlayer"};
// The type before the qualified name is looked up at namespace scope, so it means the struct.
// Inside the class the slot hides it, hence ks::GameData in the header.
HubQuery<GameData*()> ActionManager::GameData{"GameData"};
HubEvent<GameData&, bool> ActionManager::OnDataReaded{"OnDataReaded"};
HubEvent<> ActionManager::UpdateData{"UpdateData"};
HubEvent<float> ActionManager::SetMoney{"SetMoney"};
HubEvent<PlayerState> ActionManager::SetPlayerState{"SetPlayerState"};
HubEvent<PlayerState, Transform*, const CameraArrived&, Transform*, CoverWall*> ActionManager::SetCamera{
    "SetCamera"};
HubEvent<> ActionManager::Fired{"Fired"};
HubEvent<bool> ActionManager::AimActive{"AimActive"};
HubQuery<Transform*()> ActionManager::GetPlayerTransform{"GetPlayerTransform"};
HubEvent<EnemyWave*> ActionManager::WaveClear{"WaveClear"};
HubEvent<bool> ActionManager::CrossOnEnemy{"CrossOnEnemy"};
HubEvent<Transform*, const std::vector<Ref<CoverWall>>&> ActionManager::UpdatePlayerPath{"UpdatePlayerPath"};
HubEvent<MergableType> ActionManager::MergablePurchased{"MergablePurchased"};
// The same split applies here: first the type, then the slot.
HubEvent<ActiveDragable*> ActionManager::ActiveDragable{"ActiveDragable"};
HubEvent<Slot*, MergableType, int> ActionManager::Merged{"Merged"};
HubEvent<GunType, GunModelType> ActionManager::SetActiveGun{"SetActiveGun"};
HubEvent<int> ActionManager::SetActiveOutfit{"SetActiveOutfit"};
HubEvent<> ActionManager::StartLevel{"StartLevel"};
HubEvent<> ActionManager::PlayerReload{"PlayerReload"};
HubEvent<> ActionManager::MedkitUsed{"MedkitUsed"};
HubEvent<bool> ActionManager::SetWeaponsActive{"SetWeaponsActive"};

// Names no slot itself, so one added above needs no edit here.
void ActionManager::ClearActionManagerData() {
    HubRegistry::ClearAll();
}

}  // namespace ks
