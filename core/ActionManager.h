#pragma once
// ActionManager: the static event hub through which components of different subsystems talk.
// Design notes:
// - 26 named slots, in this order; each is an event (HubEvent: handlers called in order) or a query
//   (HubQuery: providers answer, the last one's result is used). Components add their handlers when
//   they are created and never remove them; ClearActionManagerData empties every slot in one step right
//   before a scene reload.
// - The hub is process state: a scene reload does not reset it, only ClearActionManagerData does.
// - Subscribe with the owner, so a handler of a destroyed component is skipped (and dropped) rather than
//   called:
//     ActionManager::AimActive.Add(*this, &AnimationController::OnAimActive);
//   Raise and call with the arguments; an empty slot is a no-op raise and a query yields none:
//     ActionManager::AimActive.Raise(true);
//     GameObject* bullet = ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, point, nullptr);
// - GameData is the one slot set by assignment (Set), not by adding.
// - Types that live in other subsystems (GameData, CoverWall, EnemyWave, Slot) are only declared here, so
//   core includes none of the folders above it; a raiser includes their headers, which the trace
//   rendering of its arguments needs.

#include <functional>
#include <vector>

#include "core/EnumController.h"
#include "core/HubSlot.h"
#include "core/Interfaces.h"
#include "engine/math/Vector3.h"

namespace ks {

class GameObject;
class Transform;
struct GameData;
class CoverWall;
class EnemyWave;
class Slot;

// The callback SetCamera carries: called when the camera has arrived.
using CameraArrived = std::function<void()>;

class ActionManager {
public:
    ActionManager() = delete;

    // 1. A pooled object of a kind at a position, under a parent (or none).
    static HubQuery<GameObject*(PoolType, Vector3, Transform*)> GetItemFromPool;
    // 2. Gives a pooled object back.
    static HubEvent<GameObject*, PoolType> ReturnItemToPool;
    // 3. A pooled particle effect (nothing asks for one).
    static HubQuery<GameObject*(ParticleType, Vector3, Transform*)> GetParticle;
    // 4. Gives a particle effect back after a delay in seconds.
    static HubEvent<GameObject*, ParticleType, float> ReturnParticleToPool;
    // 5. Upgrades the player (nothing raises it).
    static HubEvent<UpgradeType> UpgradePlayer;
    // 6. The game-data record of the scene; set by assignment.
    static HubQuery<ks::GameData*()> GameData;
    // 7. The game data was read (dataFounded: it came from the file).
    static HubEvent<ks::GameData&, bool> OnDataReaded;
    // 8. Writes the game-data file.
    static HubEvent<> UpdateData;
    // 9. Adds an amount to the money.
    static HubEvent<float> SetMoney;
    // 10. Sets the player's state (nothing raises it).
    static HubEvent<PlayerState> SetPlayerState;
    // 11. Moves the camera: state, new parent, arrival callback, look target, active cover (or none).
    static HubEvent<PlayerState, Transform*, const CameraArrived&, Transform*, CoverWall*> SetCamera;
    // 12. A shot was fired (nothing raises it).
    static HubEvent<> Fired;
    // 13. Aiming starts or stops.
    static HubEvent<bool> AimActive;
    // 14. The player's transform.
    static HubQuery<Transform*()> GetPlayerTransform;
    // 15. A wave was cleared.
    static HubEvent<EnemyWave*> WaveClear;
    // 16. The crosshair moved onto (true) or off (false) something that can be shot.
    static HubEvent<bool> CrossOnEnemy;
    // 17. The player's route: the start point and the cover walls in running order.
    static HubEvent<Transform*, const std::vector<Ref<CoverWall>>&> UpdatePlayerPath;
    // 18. A buy button bought an item of this kind.
    static HubEvent<MergableType> MergablePurchased;
    // 19. The item being dragged, or none.
    static HubEvent<ks::ActiveDragable*> ActiveDragable;
    // 20. Two items merged into the target slot: kind and the new item's level.
    static HubEvent<Slot*, MergableType, int> Merged;
    // 21. Arms the player.
    static HubEvent<GunType, GunModelType> SetActiveGun;
    // 22. Dresses the player (outfit index).
    static HubEvent<int> SetActiveOutfit;
    // 23. The level opens from the merge screen.
    static HubEvent<> StartLevel;
    // 24. The reload button was pressed.
    static HubEvent<> PlayerReload;
    // 25. A medkit was used.
    static HubEvent<> MedkitUsed;
    // 26. Shows or hides the player's weapons.
    static HubEvent<bool> SetWeaponsActive;

    // Empties every slot of the hub (all of them, through the hub registry).
    static void ClearActionManagerData();
};

}  // namespace ks
